/*
 * Plays a PCM source through a QAudioSink in pull mode and estimates how much of it has been
 * heard. Each start() builds a new sink and releaseSink() gives it up, so nothing is carried over
 * between clips. When the sink goes idle on an exhausted source, onSinkStateChanged() fixes the
 * total length and starts a 10 ms poll. checkDrained() then waits for the estimate from
 * playedUSecs() to reach that total before it reports Drained.
 */
#include "QtAudioOutput.h"

#include "QXLogging.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace {
// The longest stretch the smoothing may run ahead of the sink's own report.
constexpr qint64 MaxSmoothingUSecs = 200000;
} // namespace

QtAudioOutput::QtAudioOutput(QObject *parent) : AudioOutput(parent)
{
    m_drainPoll.setInterval(10);
    connect(&m_drainPoll, &QTimer::timeout, this, &QtAudioOutput::checkDrained);
}

QtAudioOutput::~QtAudioOutput()
{
    releaseSink();
}

bool QtAudioOutput::hasDevice()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

bool QtAudioOutput::start(const PcmFormat &format, QIODevice *source)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !format.isValid() || !source) {
        return false;
    }
    QAudioFormat audioFormat;
    audioFormat.setSampleRate(format.sampleRate);
    audioFormat.setChannelCount(format.channels);
    audioFormat.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(audioFormat)) {
        qCWarning(lcAudio) << "the audio device refuses" << format.sampleRate << "Hz,"
                           << format.channels << "channel(s)";
        return false;
    }

    m_sink = new QAudioSink(device, audioFormat, this);
    connect(m_sink, &QAudioSink::stateChanged, this, &QtAudioOutput::onSinkStateChanged);
    m_format = format;
    m_source = source;
    // -1 means the length is not known yet; 0 would be the real length of an empty source.
    m_totalUSecs = -1;
    m_playedAtStop = 0;
    m_anchorUSecs = -1;
    m_lastEstimate = 0;
    m_sink->start(source);
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        qCWarning(lcAudio) << "the audio device did not start:" << m_sink->error();
        releaseSink();
        return false;
    }
    setState(State::Active);
    return true;
}

void QtAudioOutput::stop()
{
    if (m_state == State::Active) {
        // Must be read while the sink still exists. Afterwards playedUSecs() has no clock to ask
        // and returns this frozen value.
        m_playedAtStop = playedUSecs();
    }
    releaseSink();
    setState(State::Stopped);
}

qint64 QtAudioOutput::playedUSecs() const
{
    if (m_state == State::Drained) {
        return m_totalUSecs >= 0 ? m_totalUSecs : m_lastEstimate;
    }
    if (m_state != State::Active || !m_sink) {
        return m_playedAtStop;
    }
    const qint64 reported = m_sink->processedUSecs();
    // The sink's figure moves in steps, so the time since it last changed is added. A report of
    // 500000 first seen 30 ms ago gives 530000, and the addition stops at 200000. The qMax below
    // keeps a late, smaller report from pulling the position back.
    if (reported != m_anchorUSecs) {
        m_anchorUSecs = reported;
        m_sinceAnchor.start();
    }
    const qint64 ahead = qMin<qint64>(m_sinceAnchor.nsecsElapsed() / 1000, MaxSmoothingUSecs);
    qint64 estimate = qMax(m_lastEstimate, reported + ahead);
    if (m_totalUSecs >= 0) {
        estimate = qMin(estimate, m_totalUSecs);
    }
    m_lastEstimate = estimate;
    return estimate;
}

void QtAudioOutput::onSinkStateChanged()
{
    if (!m_sink) {
        return;
    }
    const QAudio::State sinkState = m_sink->state();
    const QAudio::Error error = m_sink->error();
    if (sinkState == QAudio::IdleState && m_source && m_source->atEnd()) {
        // Pull mode: the source is exhausted; what the sink buffered plays out.
        if (m_totalUSecs < 0) {
            // The length comes from the bytes read from the source. The guard above keeps a
            // repeated idle signal from restarting the grace period.
            m_totalUSecs = m_format.usecsForBytes(m_source->pos());
            m_sinceSourceEnded.start();
            m_drainPoll.start();
        }
    } else if (sinkState == QAudio::StoppedState && error != QAudio::NoError) {
        qCWarning(lcAudio) << "the audio device stopped:" << error;
        m_playedAtStop = m_lastEstimate;
        releaseSink();
        setState(State::Failed);
    }
}

void QtAudioOutput::checkDrained()
{
    // Played out, or the device stopped reporting progress: a second after
    // the source ended is longer than any device buffers.
    constexpr qint64 GraceNSecs = 1000000000;
    if (m_state != State::Active || playedUSecs() >= m_totalUSecs ||
        m_sinceSourceEnded.nsecsElapsed() > GraceNSecs) {
        m_drainPoll.stop();
        if (m_state == State::Active) {
            m_lastEstimate = m_totalUSecs;
            releaseSink();
            setState(State::Drained);
        }
    }
}

void QtAudioOutput::setState(State state)
{
    if (m_state == state) {
        return;
    }
    // Stored before the signal goes out, so a slot that asks for the state sees the new one.
    m_state = state;
    emit stateChanged(state);
}

void QtAudioOutput::releaseSink()
{
    if (!m_sink) {
        return;
    }
    m_drainPoll.stop();
    QAudioSink *sink = m_sink;
    // The member is cleared and the signals are cut before stop(), because stopping can emit
    // stateChanged and lead back into onSinkStateChanged(). That slot also calls this method from
    // within the sink's own signal, so the sink is deleted later and not on the spot.
    m_sink = nullptr;
    sink->disconnect(this);
    sink->stop();
    sink->deleteLater();
}
