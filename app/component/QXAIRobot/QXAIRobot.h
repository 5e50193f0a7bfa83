#pragma once

#include "AudioClip.h"

#include <QJsonValue>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QSizeF>
#include <QUrl>

class QXAIProxy;
class QXAudioPlayer;

// The robot partner: a small tappable robot beside the content that speaks
// hints and feedback in its own voice and translates English into Chinese.
// It is designed 214 x 214 units; its picture is 1024 x 1024 pixels.
class QXAIRobot : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl picture READ picture CONSTANT)
    Q_PROPERTY(QSizeF size READ size NOTIFY sizeChanged)
    Q_PROPERTY(QSizeF robotScale READ robotScale NOTIFY sizeChanged)
    Q_PROPERTY(double pictureScale READ pictureScale NOTIFY sizeChanged)
    Q_PROPERTY(QPointF position READ position NOTIFY positionChanged)
    Q_PROPERTY(bool speaking READ isSpeaking NOTIFY speakingChanged)

public:
    static constexpr double DesignSize = 214.0;
    static constexpr double PictureSize = 1024.0;

    explicit QXAIRobot(QObject *parent = nullptr);
    ~QXAIRobot() override;

    // Speaks a text in the robot's voice under the voice id MD5(text).
    Q_INVOKABLE void QXSpeak(const QString &text);
    // Translates English into Chinese; resourceId pairs the answer.
    // 0 when the request started (one translation at a time).
    Q_INVOKABLE int QXMT2CN(const QString &text, const QString &resourceId);
    Q_INVOKABLE void stopSpeak();
    // The screen that holds the robot leaves or starts anew: nothing asked
    // before is sent, played or passed on.
    void dropRequests();
    Q_INVOKABLE void repeat();
    Q_INVOKABLE bool isSpeaking() const;
    // Scales the robot to newSize (214 x 214 at creation).
    Q_INVOKABLE void QXResize(const QSizeF &newSize);
    // Shifts the robot by the offset.
    Q_INVOKABLE void setPosition(const QPointF &newPosition);
    // The learner pressed the robot (the view calls it on press).
    Q_INVOKABLE void press();

    QUrl picture() const;
    QSizeF size() const { return m_size; }
    // The robot's scale in each direction, newSize / 214.
    QSizeF robotScale() const { return m_size / DesignSize; }
    // The picture's scale, newSize / 1024, by which it fills the robot.
    double pictureScale() const { return m_size.width() / PictureSize; }
    QPointF position() const { return m_position; }
    QXAudioPlayer *player() const { return m_player; }
    QXAIProxy *proxy() const { return m_proxy; }

signals:
    void robot_button_down();
    void robot_speak_start();
    void robot_speak_end();
    void robot_speak_stop();
    void mt_result_generated(const QString &mtResult, const QString &resourceId);
    // A translation asked for under resourceId was given up (failed, or
    // too many were waiting): whoever waits for it can stop waiting.
    void mt_failed(const QString &resourceId);
    void sizeChanged();
    void positionChanged();
    void speakingChanged();

private:
    void onSpeechArrived(int retCode, const AudioClip &clip, const QJsonValue &visemeList,
                         const QString &voiceId);
    void onTranslated(int retCode, const QString &mtText, const QString &resourceId);

    QXAudioPlayer *m_player;
    QXAIProxy *m_proxy;
    QString m_speakerId;
    QSizeF m_size;
    QPointF m_position;
};
