/*
 * Collects microphone samples into one clip between start() and stop(). append() sends each block
 * through the resampler and keeps the result up to the byte limit; stop() adds what the resampler
 * still holds and hands the clip out.
 */
#include "RecordingStage.h"

#include "QXLogging.h"

void RecordingStage::start(int sampleRate, int channels)
{
    m_clip.clear();
    m_overflowLogged = false;
    m_resampler = std::make_unique<AudioResampler>(sampleRate, channels, ClipRate);
    // A format the resampler rejects leaves the stage off: append() then ignores its samples and
    // stop() returns nothing.
    m_active = m_resampler->isValid();
}

void RecordingStage::append(const QByteArray &pcm16)
{
    if (!m_active) {
        return;
    }
    const QByteArray converted = m_resampler->process(pcm16);
    const qsizetype room = MaxClipBytes - m_clip.size();
    if (converted.size() > room) {
        if (!m_overflowLogged) {
            qCWarning(lcRecord)
                << "recording reached its maximum length; later samples are dropped";
            m_overflowLogged = true;
        }
        // An odd remainder is rounded down so no 16-bit sample is split: 5 bytes of room take 4.
        m_clip.append(converted.constData(), room - room % 2);
        return;
    }
    m_clip.append(converted);
}

std::optional<AudioClip> RecordingStage::stop()
{
    if (!m_active) {
        return std::nullopt;
    }
    m_active = false;
    // Must come before reset(), which destroys the resampler and its tail.
    const QByteArray tail = m_resampler->flush();
    const qsizetype room = MaxClipBytes - m_clip.size();
    m_clip.append(tail.constData(), std::min(tail.size(), room - room % 2));
    m_resampler.reset();
    if (m_clip.isEmpty()) {
        return std::nullopt;
    }
    AudioClip clip = AudioClip::pcm16(m_clip, ClipRate, false);
    m_clip.clear();
    return clip;
}
