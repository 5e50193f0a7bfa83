#pragma once

#include "PhoneWaveform.h"

#include <QByteArray>
#include <QObject>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class AppPlugin;

// One run of the phone form's capture loop on its worker thread: it polls the
// host's getRecordAudio() until the host ends the capture, hands each chunk to
// the waveform and collects it. What the loop shares with the main thread —
// the collected bytes, the latest bar heights and the end — is guarded by one
// mutex; the main thread is told of new bars (at most one notice pending) and
// of the end by queued calls on the receiver.
class HostCaptureSession : public std::enable_shared_from_this<HostCaptureSession>
{
public:
    // Twenty minutes at 16 000 Hz mono; chunks beyond are dropped (one warning).
    static constexpr qsizetype MaxCollectedBytes = qsizetype(16000) * 2 * 1200;

    struct Receiver
    {
        // Called on the main thread.
        std::function<void()> barsReady;
        std::function<void()> ended;
    };

    HostCaptureSession(AppPlugin *host, quint32 seed);
    ~HostCaptureSession();

    // Starts the worker; notices go to context (a main-thread object).
    void start(QObject *context, Receiver receiver);
    // Stops all notices; safe while context is being destroyed.
    void detachReceiver();

    // Waits up to timeoutMs for the loop to end.
    bool waitEnded(int timeoutMs);
    bool hasEnded() const;
    // From now on chunks are drained from the host but neither collected nor shown.
    void discard();
    // The bytes collected so far (all of them once the loop has ended).
    QByteArray takeCollected();
    std::optional<PhoneWaveform::Heights> takeBars();
    qsizetype collectedBytes() const;

    // Joins the worker when it has ended, else lets it finish on its own.
    void release();

private:
    void run();
    void post(const std::function<void()> Receiver::*which);

    AppPlugin *m_host;
    PhoneWaveform m_waveform;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_endedCondition;
    QObject *m_context = nullptr;
    Receiver m_receiver;
    QByteArray m_collected;
    PhoneWaveform::Heights m_bars{};
    bool m_barsPending = false;
    bool m_discarded = false;
    bool m_ended = false;
    bool m_overflowLogged = false;
};
