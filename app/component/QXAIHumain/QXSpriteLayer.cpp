/*
 * Picks the image of the chosen animation from the time since its first update.
 */
#include "QXSpriteLayer.h"

#include "QXLogging.h"

QXSpriteLayer::QXSpriteLayer(QObject *parent) : QXAvatarLayer(parent) {}

void QXSpriteLayer::setAnimations(const QHash<QString, QXSpriteAnimation> &animations)
{
    m_animations = animations;
    m_startMs = -1;
}

void QXSpriteLayer::setAnimation(const QString &name)
{
    if (!m_animations.contains(name)) {
        qCWarning(lcAvatar) << "no animation" << name << "on this layer";
    }
    // Restarts even when the name is unchanged.
    m_startMs = -1;
    if (m_animation == name) {
        return;
    }
    m_animation = name;
    emit animationChanged();
}

void QXSpriteLayer::update(qint64 nowMs)
{
    if (m_startMs < 0) {
        m_startMs = nowMs;
    }
    // An unknown name yields an empty animation, hence an empty URL that clears the image.
    setSource(m_animations.value(m_animation).imageAt(nowMs - m_startMs));
}
