#pragma once

#include <QObject>
#include <QQmlEngine>

// The end-of-list panel of paged lists: a spinner while a page is asked for,
// and the event that the panel came into view, which asks for the next page.
// The view reports where the panel is after every scroll and layout change;
// the panel raises scroll_end_reached each time it comes into view.
class EndPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a scene list")
    Q_PROPERTY(bool waiting READ isWaiting NOTIFY waitingChanged)
    Q_PROPERTY(bool inView READ isInView NOTIFY inViewChanged)

public:
    static constexpr double Height = 180.0;

    explicit EndPanel(QObject *parent = nullptr);

    Q_INVOKABLE void displayWait();
    Q_INVOKABLE void hideWait();
    bool isWaiting() const { return m_waiting; }

    // Where the panel's top edge is in screen coordinates (design units) and
    // whether any of it is in view.
    Q_INVOKABLE void reportPosition(double positionY, bool inView);
    bool isInView() const { return m_inView; }
    // After a page was added: the next report that finds the panel still in
    // view raises scroll_end_reached again (the page did not fill the list).
    void rearm() { m_inView = false; }
    double positionY() const { return m_positionY; }

signals:
    void waitingChanged();
    void inViewChanged();
    void scroll_end_reached(double positionY);

private:
    bool m_waiting = false;
    bool m_inView = false;
    double m_positionY = 0.0;
};
