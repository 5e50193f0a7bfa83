#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickWindow>
#include <QString>

class QPointingDevice;
class QQuickItem;

// Presses the controls of a shown window the way a hand does: mouse or
// touch events delivered to the window at a point of an item, which the
// window then hands to whatever control is there. Nothing is called on a
// controller. Items are found by the text they show or by object name,
// among those a learner can see.
class Hand
{
public:
    explicit Hand(QQuickWindow *window);

    // The visible item showing exactly that text (the last one drawn when
    // several do), or nullptr.
    QQuickItem *findText(const QString &text) const;
    // The visible item of that object name (the last one drawn), or nullptr.
    QQuickItem *findNamed(const QString &name) const;
    // "#name" finds by object name, anything else by text.
    QQuickItem *find(const QString &what) const;

    // Left mouse button pressed and released at the item's centre, held
    // holdMs in between; false when the item is not where a hand can reach.
    // An item outside what its list shows is scrolled into view first. A
    // control that acts on press may take its window away: nothing is then
    // released on it.
    bool click(QQuickItem *item, int holdMs = 0);
    // One finger down and up at the item's centre.
    bool tap(QQuickItem *item);
    // The mouse pressed at the item's centre, moved by `by` in steps (window
    // pixels) and released there: a drag of a list.
    bool drag(QQuickItem *item, const QPointF &by);
    // find() then click() or tap(); false with why() when not found.
    bool click(const QString &what, int holdMs = 0);
    bool tap(const QString &what);
    // The phone's back key, to the item that has the focus.
    void pressBack();

    QString why() const { return m_why; }

private:
    bool reachable(QQuickItem *item, QPoint *point);
    bool windowGone();

    // Gone when a press closed the window (its screen was left).
    QPointer<QQuickWindow> m_window;
    QPointingDevice *m_touch;
    QString m_why;
};
