#pragma once

#include "AudioClip.h"

#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>

class QXAIRobot;
class QXAudioPlayer;
class QXProgressBar;
class RecordPanel;
class ResultPanel;

Q_MOC_INCLUDE("QXAIRobot.h")
Q_MOC_INCLUDE("QXProgressBar.h")
Q_MOC_INCLUDE("RecordPanel.h")
Q_MOC_INCLUDE("ResultPanel.h")
// What both practice action panels share: the recording panel with its mode
// switching, the score feedback, the echo player with the learner's last
// recording, and the robot partner and the progress bar that the screens
// reach through the panel. A confirmed recording reaches the screen as
// actionpanel_record_stop with the clip's raw sample bytes.
class ActionPanelBase : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A practice screen creates its action panel")

    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool buttonRowVisible READ isButtonRowVisible NOTIFY modeChanged)
    Q_PROPERTY(bool recordPanelVisible READ isRecordPanelVisible NOTIFY modeChanged)
    Q_PROPERTY(RecordPanel *recordPanel READ recordPanel CONSTANT)
    Q_PROPERTY(ResultPanel *resultPanel READ resultPanel CONSTANT)
    Q_PROPERTY(QXProgressBar *progressBar READ progressBar CONSTANT)
    Q_PROPERTY(QXAIRobot *robot READ robot CONSTANT)
    Q_PROPERTY(bool hasRecording READ hasRecording NOTIFY lastRecordingChanged)
    Q_PROPERTY(bool echoPlaying READ isEchoPlaying NOTIFY echoPlayingChanged)

public:
    enum Mode
    {
        AUDIO_ACTION,
        AUDIO_RECORD,
        AUDIO_RESULT
    };
    Q_ENUM(Mode)

    static constexpr QPointF RobotPosition{956.0, 16.0};

    ~ActionPanelBase() override;

    Mode mode() const { return m_mode; }
    bool isButtonRowVisible() const { return m_buttonRowVisible; }
    bool isRecordPanelVisible() const { return m_recordPanelVisible; }
    RecordPanel *recordPanel() const { return m_recordPanel; }
    ResultPanel *resultPanel() const { return m_resultPanel; }
    QXProgressBar *progressBar() const { return m_progressBar; }
    QXAIRobot *robot() const { return m_robot; }

    bool hasRecording() const { return !m_lastRecording.isEmpty(); }
    const AudioClip &lastRecording() const { return m_lastRecording; }
    // Plays the learner's recordings: the last confirmed one, or any clip a
    // screen hands it.
    QXAudioPlayer *echoPlayer() const { return m_echoPlayer; }
    bool isEchoPlaying() const;

    // Plays the last confirmed recording from its start; nothing before the
    // first recording.
    Q_INVOKABLE void playEcho();
    Q_INVOKABLE void stopEcho();
    // Stops the echo player and the robot partner.
    Q_INVOKABLE void stopAudio();

    // Passes the score to the feedback panel.
    Q_INVOKABLE void displayScore(double score);
    // Cancels a recording in progress (the screen is hidden or moves on).
    Q_INVOKABLE void cancelRecord();

signals:
    void modeChanged();
    void lastRecordingChanged();
    void echoPlayingChanged();
    void actionpanel_record_stop(const QString &voiceId, const QByteArray &recording);
    // A Chinese message for the learner (no microphone, nothing recorded).
    void record_unavailable(const QString &message);

protected:
    // Takes ownership of the recording panel; without one, the form this
    // process can use.
    explicit ActionPanelBase(RecordPanel *recordPanel, QObject *parent);

    void setMode(Mode mode);
    // The clip of a confirmed recording, before the screen hears of it.
    virtual void recordingConfirmed(const AudioClip &clip);

private:
    RecordPanel *m_recordPanel;
    ResultPanel *m_resultPanel;
    QXProgressBar *m_progressBar;
    QXAudioPlayer *m_echoPlayer;
    QXAIRobot *m_robot;
    Mode m_mode = AUDIO_ACTION;
    bool m_buttonRowVisible = true;
    bool m_recordPanelVisible = false;
    AudioClip m_lastRecording;
};
