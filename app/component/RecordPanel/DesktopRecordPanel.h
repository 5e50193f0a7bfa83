#pragma once

#include "FrequencyWaveform.h"
#include "RecordPanel.h"

#include <QTimer>

class CapturePipeline;

// The desktop form of the recording panel: the microphone feeds the capture
// pipeline (recording and spectrum stages); the waveform follows the
// spectrum every displayed frame while the panel is visible. Every confirmed
// recording is also written as "<voice id>.wav" in the recordings folder.
class DesktopRecordPanel : public RecordPanel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by its action panel")

public:
    static constexpr int FrameIntervalMs = 16;

    // Takes ownership of the pipeline; without one it opens the default
    // microphone. The input starts at once and is paused between recordings.
    explicit DesktopRecordPanel(CapturePipeline *pipeline = nullptr, QObject *parent = nullptr);
    ~DesktopRecordPanel() override;

    void stopRecord() override { stopRecord(true); }
    // Switches recording off and pauses the input; with isSave the clip is
    // written as a WAV file. Returns the clip, none when nothing was recorded.
    std::optional<AudioClip> stopRecord(bool isSave);

    QString recordingsDir() const { return m_recordingsDir; }
    void setRecordingsDir(const QString &dir) { m_recordingsDir = dir; }
    // The file a voice id is written to: the id as it is when it is a plain
    // file name, otherwise with every character that could leave the folder
    // or upset a file system replaced by "_".
    static QString fileNameFor(const QString &voiceId);
    QString filePathFor(const QString &voiceId) const;

    CapturePipeline *pipeline() const { return m_pipeline; }
    // One displayed frame of the waveform (driven by the frame timer).
    void updateFrame();

protected:
    bool beginCapture() override;
    void abortCapture() override { stopRecord(false); }
    void finishCapture() override { handOnClip(stopRecord(true)); }
    void visibilityChanged() override;

private:
    void updateFrameTimer();

    CapturePipeline *m_pipeline;
    FrequencyWaveform m_spectrumWaveform;
    QTimer m_frameTimer;
    QString m_recordingsDir;
};
