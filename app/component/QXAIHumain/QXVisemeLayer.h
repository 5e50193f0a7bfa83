#pragma once

#include "QXAvatarLayer.h"
#include "QXLipAnimation.h"
#include "QXVisemeFrameSet.h"

#include <QElapsedTimer>
#include <QJsonValue>

#include <functional>

// The lips layer of the teacher avatar. It plays the lip animation built
// from an utterance's viseme list; which frame shows is decided at every
// update from the play position of the sound (its clock), so the lips stay
// on the voice however unevenly frames are drawn. While nothing plays it
// shows the closed mouth of silence.
class QXVisemeLayer : public QXAvatarLayer
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("layers belong to their avatar")
    Q_PROPERTY(QString currentFrameId READ currentFrameId NOTIFY currentFrameIdChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)

public:
    // Shown while no animation plays: image 1 of viseme 0, the closed mouth.
    static inline const QString RestFrameId = QStringLiteral("0_1");

    explicit QXVisemeLayer(QObject *parent = nullptr);

    void setFrameSet(const QXVisemeFrameSet &frameSet);
    const QXVisemeFrameSet &frameSet() const { return m_frameSet; }
    void setFrameRate(int framesPerSecond) { m_frameRate = framesPerSecond; }
    int frameRate() const { return m_frameRate; }
    // The play position in milliseconds the animation follows; without one,
    // a monotonic clock started with the animation.
    void setClock(std::function<double()> positionMs) { m_clock = std::move(positionMs); }

    // Builds the animation from the viseme list and plays it from its start.
    // An animation without frames does not play: the mouth stays at rest.
    Q_INVOKABLE void playVisemeList(const QString &aniName, const QJsonValue &visemeList);
    // Plays the last animation again from its start.
    Q_INVOKABLE void rePlay();
    Q_INVOKABLE void stop();
    // Shown instead of the closed mouth while nothing plays: the fullest
    // image of the viseme ("" or an unknown one for the closed mouth).
    void setHeldViseme(const QString &visemeId);
    // The frame shown while nothing plays.
    QString restingFrameId() const;

    const QXLipAnimation &animation() const { return m_animation; }
    bool isPlaying() const { return m_playing; }
    QString currentFrameId() const { return m_currentFrameId; }
    // The frame due now, shown.
    void update();
    // The frame due at a position of the animation (ms since its start).
    QString frameIdAt(double animationMs) const;

signals:
    void currentFrameIdChanged();
    void playingChanged();

private:
    double now() const;
    void start();
    void showFrame(const QString &frameId);
    void setPlaying(bool playing);

    QXVisemeFrameSet m_frameSet;
    int m_frameRate = 20;
    QXLipAnimation m_animation;
    std::function<double()> m_clock;
    QElapsedTimer m_ownClock;
    double m_startMs = 0;
    bool m_playing = false;
    QString m_currentFrameId;
    QString m_heldViseme;
};
