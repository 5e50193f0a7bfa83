/*
 * Drives one host capture at a time and turns what its session collects into a clip.
 * beginCapture() launches a session or, while an earlier loop still runs, only marks the start as
 * pending; onLoopEnded() carries it out later. finishCapture() hands the clip on at once if the
 * loop has ended, else waits for whichever comes first, the end notice or the m_confirmWait timer.
 * A session whose loop still runs is kept in m_session, since that is how the next start knows it
 * has to wait.
 */
#include "PhoneRecordPanel.h"

#include "AppPlugin.h"
#include "HostCaptureSession.h"
#include "PhoneWaveform.h"
#include "QXLogging.h"
#include "WaveformModel.h"

#include <algorithm>
#include <random>

namespace {

QList<QRectF> barRects(const PhoneWaveform::Heights &heights)
{
    QList<QRectF> rects;
    rects.reserve(PhoneWaveform::BarCount);
    for (int i = 0; i < PhoneWaveform::BarCount; ++i) {
        rects.append(PhoneWaveform::barRect(i, heights[size_t(i)]));
    }
    return rects;
}

} // namespace

PhoneRecordPanel::PhoneRecordPanel(AppPlugin *host, QObject *parent)
    : RecordPanel(new WaveformModel(832.0, 180.0, false), parent), m_host(host),
      m_confirmWait(new QTimer(this)), m_seed(std::random_device{}())
{
    m_confirmWait->setSingleShot(true);
    connect(m_confirmWait, &QTimer::timeout, this, &PhoneRecordPanel::onConfirmWaitExpired);
    // Before the first chunk the panel shows a flat row: 32 bars of height 10, each from y = 85 to
    // 95.
    PhoneWaveform::Heights idle;
    idle.fill(PhoneWaveform::MinHeight);
    waveform()->setBars(barRects(idle));
}

PhoneRecordPanel::~PhoneRecordPanel()
{
    if (m_session) {
        if (m_capturing && m_host) {
            m_host->stopRecordAudio();
        }
        m_session->discard();
        // Closing waits briefly for the stopped loop, so that it does not go
        // on polling a host that may go with the panel; a host that ignores
        // the stop is waited for no longer than a confirm would.
        m_session->waitEnded(std::min(m_confirmWaitMs, DefaultConfirmWaitMs));
        if (!m_session->hasEnded()) {
            qCWarning(lcRecord) << "capture loop still running when the recording panel closed; it "
                                   "is left to finish";
        }
        // This also detaches the receiver, whose callbacks capture this panel.
        dropSession();
    }
}

bool PhoneRecordPanel::isLoopRunning() const
{
    return m_session && !m_session->hasEnded();
}

void PhoneRecordPanel::stopRecord()
{
    if (m_capturing && m_host) {
        m_stopRequested = true;
        m_host->stopRecordAudio();
    }
    // Cleared so that a further stop, such as the one in abortCapture(), does not reach the host
    // again.
    m_capturing = false;
}

bool PhoneRecordPanel::beginCapture()
{
    m_stopRequested = false;
    if (!m_host) {
        // Without a host nothing is captured; confirm then finds no clip.
        return true;
    }
    // The previous loop was stopped and normally ends within moments; the
    // start is carried out when it has.
    if (isLoopRunning()) {
        if (m_loopOverran) {
            qCWarning(lcRecord) << "previous capture loop still running after" << m_confirmWaitMs
                                << "ms; the new capture starts when it ends";
        } else {
            qCInfo(lcRecord) << "previous capture loop still ending; the new capture starts "
                                "when it has";
        }
        // True is returned although nothing is captured yet: the panel already counts as
        // recording, and onLoopEnded() launches the capture.
        m_pendingStart = true;
        return true;
    }
    dropSession();
    launch();
    return true;
}

void PhoneRecordPanel::launch()
{
    m_pendingStart = false;
    m_loopOverran = false;
    m_capturing = true;
    m_session = std::make_shared<HostCaptureSession>(m_host, m_seed++);
    // Each callback carries the number of its own session. Detaching a receiver does not recall a
    // notice already queued, so onLoopEnded() uses the number to ignore the end of an earlier
    // loop.
    const quint64 generation = ++m_generation;
    // The host starts before the worker's first poll, because a poll that yields no record ends
    // the loop.
    m_host->startRecordAudio();
    m_session->start(this,
                     {[this] { onBarsReady(); }, [this, generation] { onLoopEnded(generation); }});
}

void PhoneRecordPanel::onBarsReady()
{
    if (!m_session) {
        return;
    }
    if (const auto heights = m_session->takeBars()) {
        waveform()->setBars(barRects(*heights));
    }
}

void PhoneRecordPanel::onLoopEnded(quint64 generation)
{
    if (!m_session || generation != m_generation) {
        return;
    }
    onBarsReady();
    if (m_awaitingEnd) {
        handOnCollected();
        emit captureLoopEnded();
        return;
    }
    if (m_pendingStart) {
        dropSession();
        // The base class set the recording state when the start was deferred; the host is checked
        // again because the QPointer turns null if it was destroyed meanwhile.
        if (isRecording() && m_host) {
            launch();
        }
        m_pendingStart = false;
        emit captureLoopEnded();
        return;
    }
    // A capture that the host ended by itself, before the learner stopped it
    // and without a single sample, means the microphone is not usable.
    if (m_capturing && !m_stopRequested && m_session->collectedBytes() == 0) {
        qCCritical(lcRecord) << "##capture ended without audio; the microphone is not available";
        // Cleared before abandonRecording(), which runs abortCapture() and would otherwise send a
        // stop to a host that has already ended.
        m_capturing = false;
        abandonRecording(MicrophoneUnavailableText);
    }
    emit captureLoopEnded();
}

void PhoneRecordPanel::abortCapture()
{
    m_pendingStart = false;
    m_awaitingEnd = false;
    m_confirmWait->stop();
    stopRecord();
    if (m_session) {
        // The session is discarded but not dropped, so isLoopRunning() still sees its loop.
        m_session->discard();
    }
}

void PhoneRecordPanel::finishCapture()
{
    // Read before the flag is cleared: with a start still pending, m_session belongs to the
    // previous recording, and its bytes must not pass for this one's.
    const bool wasPending = m_pendingStart;
    m_pendingStart = false;
    stopRecord();
    if (!m_session || wasPending) {
        handOnClip(std::nullopt);
        return;
    }
    // The end notice may still be queued here; it then finds no session and does nothing.
    if (m_session->hasEnded()) {
        handOnCollected();
        return;
    }
    // The loop's end comes as a queued notice (onLoopEnded).
    m_awaitingEnd = true;
    m_confirmWait->start(m_confirmWaitMs);
}

void PhoneRecordPanel::onConfirmWaitExpired()
{
    if (!m_awaitingEnd || !m_session) {
        return;
    }
    qCWarning(lcRecord) << "capture did not end within" << m_confirmWaitMs
                        << "ms of the stop; the clip keeps the chunks received so far";
    // Discarding first fixes the clip's content: chunks that arrive from here on are not
    // collected, while those already there are taken below.
    m_session->discard();
    m_loopOverran = true;
    handOnCollected();
}

void PhoneRecordPanel::handOnCollected()
{
    // Reset before handOnClip(), whose signals may lead straight into a new recording.
    m_awaitingEnd = false;
    m_confirmWait->stop();
    QByteArray bytes = m_session->takeCollected();
    if (m_session->hasEnded()) {
        dropSession();
    }
    // A sample takes two bytes, so a trailing half sample is cut: 3201 bytes become 3200.
    if (bytes.size() % 2 != 0) {
        bytes.chop(1);
    }
    qCInfo(lcRecord) << "recording" << voiceId() << ":" << bytes.size() << "bytes," << ClipRate
                     << "Hz mono";
    handOnClip(AudioClip::pcm16(bytes, ClipRate, false));
}

void PhoneRecordPanel::dropSession()
{
    if (m_session) {
        m_session->release();
        m_session.reset();
    }
}
