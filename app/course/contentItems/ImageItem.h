#pragma once

#include "TapRule.h"

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QUrl>

// The level test's tap-to-zoom picture: each tap on it (by the tap rule of
// lists: a short touch, or a mouse click that does not drag) toggles its
// scale between 1 and 2, starting at 1. Which item view shows one, and its picture, is the
// layout's choice.
class ImageItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)

public:
    explicit ImageItem(QObject *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    double zoom() const { return m_zoomed ? 2.0 : 1.0; }

    // Touches and mouse presses on the picture, in design units.
    Q_INVOKABLE void press(const QPointF &position, bool mouse);
    Q_INVOKABLE void release(const QPointF &position);

    TapRule &tapRule() { return m_tap; }

signals:
    void sourceChanged();
    void zoomChanged();

private:
    void toggle();

    QUrl m_source;
    bool m_zoomed = false;
    TapRule m_tap;
};
