/*
 * Plays a PCM source through a QAudioSink in pull mode and estimates how much of it has been
 * heard. The sink outlives a clip and is replaced only when the format changes. While a clip is
 * Active, watch() runs every 10 ms: it reports Drained once the estimate reaches the total length,
 * and handles a device that stands still. onSinkStateChanged() never stops the sink itself; it
 * records the total length or queues a call to fail().
 */
#include "QtAudioOutput.h"

#include "SoundCardLogging.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace {
// The longest stretch the smoothing may run ahead of the sink's own report.
constexpr qint64 MaxSmoothingUSecs = 200000;
// A device whose processed time stands still this long has stopped playing.
constexpr qint64 StallNSecs = 1500000000;
} // namespace

QtAudioOutput::QtAudioOutput(QObject *parent) : AudioOutput(parent)
{
    m_watch.setInterval(10);
    connect(&m_watch, &QTimer::timeout, this, &QtAudioOutput::watch);
}

QtAudioOutput::~QtAudioOutput()
{
    if (m_sink) {
        // Cut first, so that stopping the sink cannot call a slot of an object being destroyed.
        m_sink->disconnect(this);
        m_sink->stop();
        delete m_sink;
    }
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
    // A kept sink also keeps its signal connection. That is why connect() belongs in this branch:
    // repeated for each clip, it would run the slot several times per signal. A refused format
    // returns before the old sink is touched.
    if (!m_sink || m_sinkFormat != format) {
        QAudioFormat audioFormat;
        audioFormat.setSampleRate(format.sampleRate);
        audioFormat.setChannelCount(format.channels);
        audioFormat.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(audioFormat)) {
            qCWarning(lcSoundCard) << "the audio device refuses" << format.sampleRate << "Hz,"
                                   << format.channels << "channel(s)";
            return false;
        }
        delete m_sink; // stopped, and not in one of its own signals here
        m_sink = new QAudioSink(device, audioFormat, this);
        m_sinkFormat = format;
        connect(m_sink, &QAudioSink::stateChanged, this, &QtAudioOutput::onSinkStateChanged);
    }
    m_format = format;
    m_source = source;
    m_totalUSecs = -1;
    m_playedAtStop = 0;
    m_anchorUSecs = -1;
    m_lastEstimate = 0;
    // No processed time equals -1, so the first watch() counts as progress and starts the stall
    // clock anew.
    m_lastReported = -1;
    m_sink->start(source);
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        qCWarning(lcSoundCard) << "the audio device did not start:" << m_sink->error();
        m_sink->stop();
        return false;
    }
    m_sinceProgress.start();
    m_watch.start();
    setState(State::Active);
    return true;
}

void QtAudioOutput::stop()
{
    if (m_state == State::Active) {
        // Taken before the sink stops, because playedUSecs() asks the sink while the state is
        // Active and returns this value afterwards.
        m_playedAtStop = playedUSecs();
    }
    m_watch.stop();
    if (m_sink && m_sink->state() != QAudio::StoppedState) {
        m_sink->stop();
    }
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
    // Between two reports the position runs on a monotonic clock. A report of 1000000 seen 50 ms
    // ago gives 1050000, and without a new report it halts at 1200000.
    if (reported != m_anchorUSecs) {
        m_anchorUSecs = reported;
        m_sinceAnchor.start();
    }
    const qint64 ahead = qMin<qint64>(m_sinceAnchor.nsecsElapsed() / 1000, MaxSmoothingUSecs);
    qint64 estimate = qMax(m_lastEstimate, reported + ahead);
    // Keeps the clock from running past the end: with a total of 3000000, a report of 2950000 plus
    // 80 ms gives 3000000, not 3030000.
    if (m_totalUSecs >= 0) {
        estimate = qMin(estimate, m_totalUSecs);
    }
    m_lastEstimate = estimate;
    return estimate;
}

void QtAudioOutput::onSinkStateChanged()
{
    // Active is set only at the end of start(), so signals sent while the sink is being opened are
    // ignored here; start() checks for an error itself.
    if (!m_sink || m_state != State::Active) {
        return;
    }
    const QAudio::State sinkState = m_sink->state();
    const QAudio::Error error = m_sink->error();
    if (sinkState == QAudio::IdleState && m_source && m_source->atEnd()) {
        // Pull mode: the source is exhausted; what the sink buffered plays out.
        if (m_totalUSecs < 0) {
            m_totalUSecs = m_format.usecsForBytes(m_source->pos());
        }
    } else if (sinkState == QAudio::StoppedState && error != QAudio::NoError) {
        // Reported from outside the sink's own signal.
        QTimer::singleShot(0, this, [this] { fail("stopped with an error"); });
    }
}

void QtAudioOutput::watch()
{
    if (m_state != State::Active || !m_sink) {
        m_watch.stop();
        return;
    }
    const qint64 reported = m_sink->processedUSecs();
    // Progress is judged by the sink's raw figure, because playedUSecs() goes on moving for up to
    // 200 ms by itself.
    if (reported != m_lastReported) {
        m_lastReported = reported;
        m_sinceProgress.start();
    }
    if (m_totalUSecs >= 0 && playedUSecs() >= m_totalUSecs) {
        // The timer and the sink are stopped before setState(). A slot may start the next clip
        // from inside the signal, and these calls would then hit that clip.
        m_watch.stop();
        m_lastEstimate = m_totalUSecs;
        m_sink->stop();
        setState(State::Drained);
        return;
    }
    // Before the source has ended, standing still means Failed. This includes a source that runs
    // dry for 1.5 s without being at its end.
    if (m_sinceProgress.nsecsElapsed() > StallNSecs) {
        if (m_totalUSecs >= 0) {
            // All was handed over and the device reports no more: played out.
            m_watch.stop();
            m_lastEstimate = m_totalUSecs;
            m_sink->stop();
            setState(State::Drained);
        } else {
            fail("stopped taking sound");
        }
    }
}

void QtAudioOutput::fail(const char *why)
{
    // The call queued by onSinkStateChanged() can arrive after stop() has already ended the clip.
    if (m_state != State::Active) {
        return;
    }
    qCWarning(lcSoundCard) << "the audio device" << why;
    // Set before the state changes, because playedUSecs() returns this value once the state is
    // Failed.
    m_playedAtStop = m_lastEstimate;
    m_watch.stop();
    if (m_sink) {
        m_sink->stop();
    }
    setState(State::Failed);
}

void QtAudioOutput::setState(State state)
{
    if (m_state == state) {
        return;
    }
    m_state = state;
    emit stateChanged(state);
}
