/*
 * Resamples microphone audio, cuts it into chunks and queues them for readers that may block on
 * other threads. Only m_chunks and m_ended are shared and guarded by the mutex; the input, the
 * resampler and m_pending are used without it and must stay on one thread. The end of a capture
 * sets m_ended, which wakes the waiting readers.
 */
#include "HostMicrophone.h"

#include "AudioInput.h"
#include "AudioResampler.h"
#include "DeviceAudioInput.h"
#include "QXLogging.h"

HostMicrophone::HostMicrophone(AudioInput *input, QObject *parent)
    : QObject(parent), m_input(input ? input : new DeviceAudioInput)
{
    m_input->setParent(this);
    connect(m_input, &AudioInput::samplesCaptured, this, &HostMicrophone::onSamples);
    connect(m_input, &AudioInput::failed, this, [this] { stop(); });
}

HostMicrophone::~HostMicrophone()
{
    end();
}

bool HostMicrophone::start()
{
    {
        std::unique_lock lock(m_mutex);
        m_chunks.clear();
        m_ended = false;
    }
    m_pending.clear();
    if (!m_input->start()) {
        qCCritical(lcHost) << "##microphone unavailable:" << m_input->errorText();
        end();
        return false;
    }
    m_input->resume();
    // Made after the start, when the input's format is known. It also opens the gate in
    // onSamples(), which ignores samples while there is no resampler.
    m_resampler = std::make_unique<AudioResampler>(m_input->sampleRate(), m_input->channelCount());
    return true;
}

void HostMicrophone::stop()
{
    if (m_resampler) {
        // The resampler's tail joins the leftover bytes as a last chunk, which need not be
        // ChunkBytes long. It must be pushed before end(), as push() refuses chunks after that.
        m_pending += m_resampler->flush();
        m_resampler.reset();
    }
    m_input->stop();
    if (!m_pending.isEmpty()) {
        push(m_pending);
        m_pending.clear();
    }
    end();
}

void HostMicrophone::onSamples(const QByteArray &pcm16)
{
    if (!m_resampler) {
        return;
    }
    m_pending += m_resampler->process(pcm16);
    // A chunk is 3200 bytes, so 7000 pending bytes give two chunks and leave 600 for later.
    while (m_pending.size() >= ChunkBytes) {
        push(m_pending.left(ChunkBytes));
        m_pending.remove(0, ChunkBytes);
    }
}

void HostMicrophone::push(const QByteArray &chunk)
{
    std::unique_lock lock(m_mutex);
    if (m_ended) {
        return;
    }
    m_chunks.enqueue(chunk);
    m_ready.notify_all();
}

void HostMicrophone::end()
{
    std::unique_lock lock(m_mutex);
    m_ended = true;
    m_ready.notify_all();
}

std::optional<QVariantMap> HostMicrophone::take()
{
    std::unique_lock lock(m_mutex);
    // Chunks still queued at the end are handed out first; an empty one follows only when the
    // queue has run dry.
    m_ready.wait(lock, [this] { return !m_chunks.isEmpty() || m_ended; });
    QVariantMap record;
    record.insert(QStringLiteral("data"), m_chunks.isEmpty() ? QByteArray() : m_chunks.dequeue());
    return record;
}
