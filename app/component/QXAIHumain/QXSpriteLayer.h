#pragma once

#include "QXAvatarLayer.h"
#include "QXSpriteAnimation.h"

#include <QHash>

// A layer that plays one of its named animations continuously: the
// emotion layer (animation = the emotion name, "0" by default) and the eyes
// (their "blink").
class QXSpriteLayer : public QXAvatarLayer
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("layers belong to their avatar")
    Q_PROPERTY(QString animation READ animation NOTIFY animationChanged)

public:
    explicit QXSpriteLayer(QObject *parent = nullptr);

    void setAnimations(const QHash<QString, QXSpriteAnimation> &animations);
    QString animation() const { return m_animation; }
    // Plays the named animation from its start; one that does not exist
    // shows nothing (logged).
    void setAnimation(const QString &name);
    // The emotion layer's name for it.
    Q_INVOKABLE void setEmotion(const QString &emotionName) { setAnimation(emotionName); }

    // Shows the image due at this time of the layer's clock.
    void update(qint64 nowMs);

signals:
    void animationChanged();

private:
    QHash<QString, QXSpriteAnimation> m_animations;
    QString m_animation;
    qint64 m_startMs = -1;
};
