/*
 * Passes each captured PCM block to a recording stage and a spectrum stage, both set up with the
 * input's actual rate and channel count. Blocks arrive through the input's signal and are dropped
 * while the pause flag is set. A finished clip waits in m_lastRecording until it is taken or the
 * next recording starts.
 */
#include "CapturePipeline.h"

#include "AudioInput.h"
#include "QXLogging.h"

CapturePipeline::CapturePipeline(AudioInput *input, QObject *parent)
    : QObject(parent), m_input(input)
{
    m_input->setParent(this);
    connect(m_input, &AudioInput::samplesCaptured, this, &CapturePipeline::onSamples);
    connect(m_input, &AudioInput::failed, this, [this](const QString &reason) {
        m_available = false;
        emit inputFailed(reason);
    });
}

CapturePipeline::~CapturePipeline() = default;

bool CapturePipeline::startInput()
{
    if (m_available) {
        return true;
    }
    m_available = m_input->start();
    if (m_available) {
        // Read only after start() has succeeded, since an input may not know its real format
        // earlier.
        m_spectrum.setFormat(m_input->sampleRate(), m_input->channelCount());
        m_paused = false;
    }
    return m_available;
}

void CapturePipeline::setInputPaused(bool paused)
{
    if (!m_available || paused == m_paused) {
        return;
    }
    m_paused = paused;
    if (paused) {
        m_input->suspend();
        // Without this the spectrum would keep showing the last sound heard throughout the pause.
        m_spectrum.clear();
    } else {
        m_input->resume();
    }
}

void CapturePipeline::setRecording(bool on)
{
    if (on) {
        m_lastRecording.reset();
        if (m_available) {
            m_recording.start(m_input->sampleRate(), m_input->channelCount());
        }
    } else if (m_recording.isActive()) {
        m_lastRecording = m_recording.stop();
    }
}

std::optional<AudioClip> CapturePipeline::takeRecording()
{
    // Moving out of an optional leaves it holding a moved-from clip, so the reset below is what
    // makes a second call return nothing.
    std::optional<AudioClip> clip = std::move(m_lastRecording);
    m_lastRecording.reset();
    return clip;
}

void CapturePipeline::onSamples(const QByteArray &pcm16)
{
    if (m_paused) {
        return;
    }
    m_recording.append(pcm16);
    m_spectrum.push(pcm16);
    emit samplesProcessed();
}
