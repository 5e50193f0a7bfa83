/*
 * Pulls recorded audio from the host on a worker thread and keeps it until the main thread fetches
 * it. run() holds no lock while it asks the host, then takes m_mutex to store bytes and bar
 * heights and to queue a notice, which the main thread answers with takeBars() or takeCollected().
 * start() comes first and only once; release() comes last and lets go of the thread.
 */
#include "HostCaptureSession.h"

#include "AppPlugin.h"
#include "QXLogging.h"

#include <QMetaObject>
#include <QVariant>

HostCaptureSession::HostCaptureSession(AppPlugin *host, quint32 seed)
    : m_host(host), m_waveform(seed)
{
}

HostCaptureSession::~HostCaptureSession()
{
    // The worker holds a reference of its own, so it has finished by now;
    // only a session that never started (or was released) comes here joinable.
    if (m_thread.joinable()) {
        m_thread.detach();
    }
}

void HostCaptureSession::start(QObject *context, Receiver receiver)
{
    {
        std::lock_guard lock(m_mutex);
        m_context = context;
        m_receiver = std::move(receiver);
    }
    // The lambda's copy keeps the session alive until run() returns, even after its owner has
    // dropped it. shared_from_this() needs the session to be held by a shared_ptr already.
    std::shared_ptr<HostCaptureSession> self = shared_from_this();
    m_thread = std::thread([self] { self->run(); });
}

void HostCaptureSession::detachReceiver()
{
    std::lock_guard lock(m_mutex);
    m_context = nullptr;
    m_receiver = {};
}

void HostCaptureSession::post(const std::function<void()> Receiver::*which)
{
    // Called with m_mutex held, so the receiver cannot go away meanwhile.
    if (!m_context || !(m_receiver.*which)) {
        return;
    }
    // Queued, so the callback runs later from the event loop of the context's thread. A direct
    // call could reach takeBars() with m_mutex still held and deadlock.
    QMetaObject::invokeMethod(m_context, m_receiver.*which, Qt::QueuedConnection);
}

void HostCaptureSession::run()
{
    {
        std::lock_guard lock(m_mutex);
        m_collected.clear();
    }
    for (;;) {
        const std::optional<QVariantMap> record = m_host->getRecordAudio();
        if (!record) {
            break;
        }
        const auto data = record->constFind(QStringLiteral("data"));
        if (data == record->constEnd()) {
            break;
        }
        if (!data->canConvert<QByteArray>()) {
            qCCritical(lcRecord) << "##invalid audio chunk from host:" << data->typeName();
            break;
        }
        const QByteArray chunk = data->toByteArray();
        const bool barsChanged = m_waveform.updateBars(chunk);

        std::lock_guard lock(m_mutex);
        if (!m_discarded) {
            if (barsChanged) {
                m_bars = m_waveform.heights();
                // One notice covers several chunks: until takeBars() clears the flag, newer
                // heights just replace m_bars.
                if (!m_barsPending) {
                    m_barsPending = true;
                    post(&Receiver::barsReady);
                }
            }
            // The limit is 38 400 000 bytes; a chunk that does not fit is dropped whole, not
            // split.
            if (m_collected.size() + chunk.size() <= MaxCollectedBytes) {
                m_collected.append(chunk);
            } else if (!m_overflowLogged) {
                m_overflowLogged = true;
                qCWarning(lcRecord)
                    << "recording reached its maximum length; later chunks are dropped";
            }
        }
        // An empty chunk ends the capture just as a missing record does.
        if (chunk.isEmpty()) {
            break;
        }
    }
    std::lock_guard lock(m_mutex);
    m_ended = true;
    m_endedCondition.notify_all();
    post(&Receiver::ended);
}

bool HostCaptureSession::waitEnded(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_endedCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [this] { return m_ended; });
}

bool HostCaptureSession::hasEnded() const
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}

void HostCaptureSession::discard()
{
    std::lock_guard lock(m_mutex);
    // Bytes already collected stay, so takeCollected() still returns them after a discard.
    m_discarded = true;
    m_barsPending = false;
}

QByteArray HostCaptureSession::takeCollected()
{
    std::lock_guard lock(m_mutex);
    QByteArray bytes = std::move(m_collected);
    m_collected.clear();
    return bytes;
}

std::optional<PhoneWaveform::Heights> HostCaptureSession::takeBars()
{
    std::lock_guard lock(m_mutex);
    if (!m_barsPending) {
        return std::nullopt;
    }
    m_barsPending = false;
    return m_bars;
}

qsizetype HostCaptureSession::collectedBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_collected.size();
}

void HostCaptureSession::release()
{
    detachReceiver();
    if (!m_thread.joinable()) {
        return;
    }
    // Once m_ended is set only the tail of run() remains, so the join is short; joining a running
    // loop would block the caller on the host.
    if (hasEnded()) {
        m_thread.join();
    } else {
        m_thread.detach();
    }
}
