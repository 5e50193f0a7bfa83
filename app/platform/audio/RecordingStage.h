#pragma once

#include "AudioClip.h"
#include "AudioResampler.h"

#include <memory>
#include <optional>

// The recording stage of the capture pipeline: while switched on it collects
// the microphone signal as 16 000 Hz mono 16-bit PCM, whatever the device's
// own rate and channels, which is what evaluation, playback and storage expect.
class RecordingStage
{
public:
    static constexpr int ClipRate = AudioResampler::DefaultOutputRate;
    // Ten minutes; samples beyond are dropped (with one warning).
    static constexpr qsizetype MaxClipBytes = qsizetype(ClipRate) * 2 * 600;

    // Switches recording on for samples of the given format, forgetting any
    // earlier recording.
    void start(int sampleRate, int channels);
    bool isActive() const { return m_active; }
    // Samples of the format given to start(); ignored while off.
    void append(const QByteArray &pcm16);
    // Switches recording off. The clip collected, or none when nothing came.
    std::optional<AudioClip> stop();

private:
    bool m_active = false;
    bool m_overflowLogged = false;
    std::unique_ptr<AudioResampler> m_resampler;
    QByteArray m_clip;
};
