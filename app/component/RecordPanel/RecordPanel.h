#pragma once

#include "AudioClip.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <optional>

class WaveformModel;

Q_MOC_INCLUDE("WaveformModel.h")
// The recording panel: it captures one utterance between startRecord() and
// the learner's confirm or cancel, shows a live waveform meanwhile and hands
// the finished clip on. Two forms share this interface and its events: the
// phone form captures through the host plug-in, the desktop form from the
// microphone (create() picks the one this process can use).
class RecordPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by its action panel")

    Q_PROPERTY(QString voiceId READ voiceId NOTIFY voiceIdChanged)
    Q_PROPERTY(bool recording READ isRecording NOTIFY recordingChanged)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(WaveformModel *waveform READ waveform CONSTANT)

public:
    static inline const QString MicrophoneUnavailableText =
        QStringLiteral("无法使用麦克风，请检查麦克风设置");
    static inline const QString NothingRecordedText = QStringLiteral("没有录到声音，请再试一次");

    ~RecordPanel() override;

    // The phone form when a host plug-in is registered, else the desktop form.
    static RecordPanel *create(QObject *parent = nullptr);

    QString voiceId() const { return m_voiceId; }
    bool isRecording() const { return m_recording; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    WaveformModel *waveform() const { return m_waveform; }

    // Starts capturing under a voice id and raises qxrecord_start. A recording
    // in progress is dropped first. When the microphone cannot be used the
    // panel raises record_unavailable instead and stays idle.
    Q_INVOKABLE void startRecord(const QString &voiceId);
    // Stops the capture itself (the host's or the microphone's).
    Q_INVOKABLE virtual void stopRecord() = 0;
    // The cancel button (acts on press): stops and raises qxrecord_cancel.
    Q_INVOKABLE void cancel();
    // The confirm button (acts on release): stops and raises qxrecord_stop
    // with the clip; a capture that gave nothing raises record_unavailable
    // and qxrecord_cancel instead, since there is nothing to score. A form
    // whose capture has not ended yet raises them once it has (the panel
    // stays recording until then and never waits on the main thread); a
    // second confirm meanwhile does nothing, a cancel drops the clip.
    Q_INVOKABLE void confirm();
    // Confirmed, the clip not handed on yet.
    bool isFinishing() const { return m_finishing; }

signals:
    void voiceIdChanged();
    void recordingChanged();
    void visibleChanged();
    void qxrecord_start(const QString &voiceId);
    void qxrecord_stop(const QString &voiceId, const AudioClip &recording);
    void qxrecord_cancel(const QString &voiceId);
    // A Chinese message the learner must see (the screen shows it in the banner).
    void record_unavailable(const QString &message);

protected:
    RecordPanel(WaveformModel *waveform, QObject *parent);

    // Starts the capture; false when it cannot (the form has raised
    // record_unavailable).
    virtual bool beginCapture() = 0;
    // Stops and discards the capture, also one that is finishing.
    virtual void abortCapture() = 0;
    // Stops the capture and calls handOnClip() with the clip (none when
    // nothing was captured), at once or later from the event loop.
    virtual void finishCapture() = 0;
    // Ends a confirmed recording with its clip.
    void handOnClip(const std::optional<AudioClip> &clip);
    virtual void visibilityChanged() {}

    // The form ends a recording of its own accord (the capture failed).
    void abandonRecording(const QString &message);

private:
    void setRecording(bool recording);

    WaveformModel *m_waveform;
    QString m_voiceId;
    bool m_recording = false;
    bool m_finishing = false;
    bool m_visible = false;
};
