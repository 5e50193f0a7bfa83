#pragma once

#include "QXSpriteAnimation.h"

#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>

// The teacher avatar's art as its generator describes it in "avatar.json":
// the canvas size, the body image, where the eyes and the mouth sit on the
// face, and the eyes' and the emotion layer's animations.
class QXAvatarArt
{
public:
    static constexpr const char *DefaultFolder = ":/Koutou/assets/avatar";

    // Reads "avatar.json" of the folder; an unreadable description gives an
    // empty art (logged) with which the avatar still works, unseen.
    static QXAvatarArt load(const QString &folder = QString::fromLatin1(DefaultFolder));

    bool isValid() const { return !m_size.isEmpty(); }
    QSizeF size() const { return m_size; }
    QUrl bodyImage() const { return m_bodyImage; }
    QPointF bodyPosition() const { return m_bodyPosition; }
    QPointF eyesPosition() const { return m_eyesPosition; }
    QPointF emotionPosition() const { return m_emotionPosition; }
    QPointF lipsPosition() const { return m_lipsPosition; }
    QHash<QString, QXSpriteAnimation> eyesAnimations() const { return m_eyesAnimations; }
    QHash<QString, QXSpriteAnimation> emotionAnimations() const { return m_emotionAnimations; }

private:
    QSizeF m_size;
    QUrl m_bodyImage;
    QPointF m_bodyPosition;
    QPointF m_eyesPosition;
    QPointF m_emotionPosition;
    QPointF m_lipsPosition;
    QHash<QString, QXSpriteAnimation> m_eyesAnimations;
    QHash<QString, QXSpriteAnimation> m_emotionAnimations;
};
