#pragma once

#include <QByteArray>
#include <QObject>
#include <QQueue>
#include <QVariantMap>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

class AudioInput;
class AudioResampler;

// Microphone capture as a phone host delivers it: between start() and stop()
// the microphone is read on the main thread, turned into 16 000 Hz mono
// 16-bit PCM and cut into chunks of ChunkMs; take() hands them out from any
// thread, blocking until the next chunk is there or the capture has ended,
// after which it returns an empty chunk. Without a microphone the capture
// ends at once.
class HostMicrophone : public QObject
{
    Q_OBJECT

public:
    static constexpr int ChunkMs = 100;
    static constexpr int ChunkBytes = 16000 * 2 * ChunkMs / 1000;

    // Without an input, the sound card's microphone.
    explicit HostMicrophone(AudioInput *input = nullptr, QObject *parent = nullptr);
    ~HostMicrophone() override;

    // Main thread.
    bool start();
    void stop();

    // Any thread: a record whose "data" is the next chunk, or an empty chunk
    // once the capture has ended.
    std::optional<QVariantMap> take();

private:
    void onSamples(const QByteArray &pcm16);
    void push(const QByteArray &chunk);
    void end();

    AudioInput *m_input;
    std::unique_ptr<AudioResampler> m_resampler;
    QByteArray m_pending;

    // Standard primitives: the thread checker sees their hand-over.
    std::mutex m_mutex;
    std::condition_variable m_ready;
    QQueue<QByteArray> m_chunks;
    bool m_ended = true;
};
