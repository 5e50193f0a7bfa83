#pragma once

#include "AudioClip.h"
#include "QXAvatarLayer.h"
#include "QXSpriteLayer.h"
#include "QXVisemeLayer.h"

#include <QElapsedTimer>
#include <QJsonValue>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QSizeF>
#include <QTimer>

class QXAIProxy;
class QXAudioPlayer;

// The AI teacher: four image layers (body, emotion, eyes, lips) drawn over
// each other, a speech player and its own AI service proxy. Given a text it
// fetches synthesised speech with its viseme timeline, plays it and moves
// the lips with it; it also hands a learner's recording to pronunciation
// evaluation and passes the result on.
//
// Every displayed frame the lips show the frame due at the player's play
// position, so they never drift from the voice. The emotion layer shows
// while the teacher is silent, the lips while she speaks; the eyes blink
// all the time and the figure breathes gently.
class QXAIHuman : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QXAvatarLayer *body READ body CONSTANT)
    Q_PROPERTY(QXSpriteLayer *emotion READ emotion CONSTANT)
    Q_PROPERTY(QXSpriteLayer *eyes READ eyes CONSTANT)
    Q_PROPERTY(QXVisemeLayer *lips READ lips CONSTANT)
    Q_PROPERTY(QSizeF size READ size CONSTANT)
    Q_PROPERTY(double screenScale READ screenScale CONSTANT)
    Q_PROPERTY(double breathScale READ breathScale NOTIFY breathScaleChanged)
    Q_PROPERTY(QPointF breathOrigin READ breathOrigin CONSTANT)
    Q_PROPERTY(QString currentFrameId READ currentFrameId NOTIFY currentFrameIdChanged)
    Q_PROPERTY(bool speaking READ isSpeaking NOTIFY speakingChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    explicit QXAIHuman(QObject *parent = nullptr);
    ~QXAIHuman() override;

    // Speaks a text: asks for its speech under the voice id MD5(text), at
    // a speed relative to the learner's (1.0 as set, below 1 slower).
    Q_INVOKABLE void QXSpeak(const QString &text, double speed = 1.0);
    // While set, the mouth shows this viseme's shape whenever she is not
    // speaking (a sound being explained); "" lets it rest again.
    Q_INVOKABLE void holdViseme(const QString &visemeId);
    QString heldViseme() const { return m_heldViseme; }
    // Stops the voice and the lips; aihuman_speak_stop.
    Q_INVOKABLE void stopSpeak();
    // Says the last utterance again from its start; aihuman_speak_start.
    Q_INVOKABLE void repeat();
    Q_INVOKABLE bool isSpeaking() const;
    // Shifts every layer by the offset.
    Q_INVOKABLE void setPosition(const QPointF &position);
    // Sends the learner's bare samples for evaluation against strRef; 0 when
    // the request was sent or kept until the outstanding one is answered.
    Q_INVOKABLE int QXScore(const QByteArray &audioData, const QString &strRef,
                            const QString &voiceId);
    // The lips and emotion layers' operations, for screens that drive them.
    Q_INVOKABLE void playVisemeList(const QString &aniName, const QJsonValue &visemeList);
    Q_INVOKABLE void rePlay();
    Q_INVOKABLE void setEmotion(const QString &emotionName);

    // The screen that owns the avatar leaves or starts anew: nothing asked
    // before is sent or played. With keepSpeech the speech already asked for
    // still plays when it arrives (a farewell heard over the next screen);
    // with keepScoring an evaluation on its way still raises its result.
    void dropRequests(bool keepSpeech = false, bool keepScoring = false);

    // Plays speech that has arrived: the clip with its lip animation, as
    // when the speech service answers. False (and nothing changes) when the
    // clip does not decode.
    bool playSpeech(const AudioClip &clip, const QJsonValue &visemeList, const QString &voiceId);

    // The voice id of a text: MD5 of its UTF-8 bytes, 32 lower-case hex digits.
    static QString voiceIdOf(const QString &text);

    QXAvatarLayer *body() const { return m_body; }
    QXSpriteLayer *emotion() const { return m_emotion; }
    QXSpriteLayer *eyes() const { return m_eyes; }
    QXVisemeLayer *lips() const { return m_lips; }
    QXAudioPlayer *player() const { return m_player; }
    QXAIProxy *proxy() const { return m_proxy; }
    QSizeF size() const { return m_size; }
    // The screen scale at creation (viewport width / 1200).
    double screenScale() const { return m_screenScale; }
    // The breath scales the figure upward from the middle of its bottom edge.
    double breathScale() const { return m_breathScale; }
    QPointF breathOrigin() const { return {m_size.width() / 2, m_size.height()}; }
    QString currentFrameId() const;
    bool isActive() const { return m_frameTimer.isActive(); }
    void setActive(bool active);

    // Brings every layer to the current time and play position (called
    // every displayed frame while active).
    Q_INVOKABLE void refreshFrames();

signals:
    void aihuman_speak_start();
    void aihuman_speak_end();
    void aihuman_speak_stop();
    // Speech asked for has arrived: result 0 when it plays, otherwise the
    // speech service's failure code, or -1 for a clip that does not decode
    // (a failure carries the reply's voice id when there was a reply).
    void aihuman_speech_arrived(int result, const QString &voiceId);
    void aihuman_eval_result_generated(int retCode, const QJsonValue &evalResult,
                                       const QString &voiceId);
    void breathScaleChanged();
    void currentFrameIdChanged();
    void speakingChanged();
    void activeChanged();

private:
    void onSpeechArrived(int retCode, const AudioClip &clip, const QJsonValue &visemeList,
                         const QString &voiceId);
    void onSpeechFinished();
    void showSpeaking(bool speaking);

    QXAvatarLayer *m_body;
    QXSpriteLayer *m_emotion;
    QXSpriteLayer *m_eyes;
    QXVisemeLayer *m_lips;
    QXAudioPlayer *m_player;
    QXAIProxy *m_proxy;
    QString m_speakerId;
    QString m_heldViseme;
    QSizeF m_size;
    double m_screenScale = 1.0;
    double m_breathScale = 1.0;
    QTimer m_frameTimer;
    QElapsedTimer m_clock;
};
