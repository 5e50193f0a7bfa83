#pragma once

#include "AudioClip.h"
#include "RecordingStage.h"
#include "FrequencyAnalyzer.h"

#include <QObject>
#include <optional>

class AudioInput;

// The desktop's recording bus: the microphone feeds two stages, the recording
// stage (16 000 Hz mono clips) and the spectrum stage (analysed at the
// device's own rate for the live waveform). The input starts once and is
// paused between recordings.
class CapturePipeline : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of the input.
    explicit CapturePipeline(AudioInput *input, QObject *parent = nullptr);
    ~CapturePipeline() override;

    // Opens the microphone. False when there is none or it refuses every
    // format; the pipeline then stays silent and records nothing.
    bool startInput();
    bool isInputAvailable() const { return m_available; }
    void setInputPaused(bool paused);
    bool isInputPaused() const { return m_paused; }

    // Switches the recording stage on (forgetting the last recording) or off.
    void setRecording(bool on);
    bool isRecording() const { return m_recording.isActive(); }
    // The clip recorded since the last setRecording(true), taken once.
    std::optional<AudioClip> takeRecording();

    FrequencyAnalyzer &spectrum() { return m_spectrum; }
    AudioInput *input() const { return m_input; }

signals:
    // Samples reached both stages.
    void samplesProcessed();
    void inputFailed(const QString &reason);

private:
    void onSamples(const QByteArray &pcm16);

    AudioInput *m_input;
    RecordingStage m_recording;
    FrequencyAnalyzer m_spectrum;
    std::optional<AudioClip> m_lastRecording;
    bool m_available = false;
    bool m_paused = false;
};
