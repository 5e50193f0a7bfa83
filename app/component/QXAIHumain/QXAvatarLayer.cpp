/*
 * Holds what one layer shows; a setter given the value already held returns early, so views bound
 * to the property are told only of real changes.
 */
#include "QXAvatarLayer.h"

QXAvatarLayer::QXAvatarLayer(QObject *parent) : QObject(parent) {}

void QXAvatarLayer::setSource(const QUrl &source)
{
    if (m_source == source) {
        return;
    }
    m_source = source;
    emit sourceChanged();
}

void QXAvatarLayer::setPosition(const QPointF &position)
{
    if (m_position == position) {
        return;
    }
    m_position = position;
    emit positionChanged();
}

void QXAvatarLayer::setVisible(bool visible)
{
    if (m_visible == visible) {
        return;
    }
    m_visible = visible;
    emit visibleChanged();
}
