/*
 * Plays a source without sound by skipping its bytes at the pace at which they would be heard.
 * start() notes the clock time, and each clock tick runs poll(), which consumes what has come due.
 * The state turns to Drained once the source is at its end and the clock has passed the time of
 * the bytes consumed. While active, the position comes from the clock and not from the last poll,
 * so it also moves between ticks.
 */
#include "ClockAudioOutput.h"

#include "AudioClock.h"

#include <QIODevice>

ClockAudioOutput::ClockAudioOutput(AudioClock *clock, QObject *parent)
    : AudioOutput(parent), m_clock(clock)
{
    connect(m_clock, &AudioClock::advanced, this, &ClockAudioOutput::poll);
}

ClockAudioOutput::~ClockAudioOutput()
{
    setTicking(false);
}

bool ClockAudioOutput::start(const PcmFormat &format, QIODevice *source)
{
    stop();
    if (!format.isValid() || !source || !source->isReadable()) {
        return false;
    }
    m_format = format;
    m_source = source;
    m_startUSecs = m_clock->nowUSecs();
    m_consumedBytes = 0;
    m_playedAtStop = 0;
    m_sourceEnded = false;
    setTicking(true);
    setState(State::Active);
    return true;
}

void ClockAudioOutput::stop()
{
    if (m_state == State::Active) {
        // Taken before the source is dropped and the state changes, because playedUSecs() needs
        // both; once stopped, it returns this saved value.
        m_playedAtStop = playedUSecs();
    }
    setTicking(false);
    m_source.clear();
    setState(State::Stopped);
}

qint64 ClockAudioOutput::playedUSecs() const
{
    switch (m_state) {
    case State::Active: {
        const qint64 elapsed = m_clock->nowUSecs() - m_startUSecs;
        const qint64 available = m_source ? m_source->bytesAvailable() : 0;
        const qint64 end = m_format.usecsForBytes(m_consumedBytes + available);
        // The source may still grow unless it has ended.
        return m_sourceEnded || !m_source || m_source->atEnd() ? qMin(elapsed, end) : elapsed;
    }
    case State::Drained:
        return m_format.usecsForBytes(m_consumedBytes);
    case State::Stopped:
    case State::Failed:
        break;
    }
    return m_playedAtStop;
}

void ClockAudioOutput::poll()
{
    if (m_state != State::Active) {
        return;
    }
    const qint64 elapsed = m_clock->nowUSecs() - m_startUSecs;
    // Counted from the start and not from the last poll, so late ticks and rounding do not add up.
    // At 16 000 Hz mono, 10 ms gives 160 frames or 320 bytes.
    const qint64 due = m_format.bytesForUSecs(elapsed);
    if (m_source && due > m_consumedBytes) {
        const qint64 wanted = due - m_consumedBytes;
        const qint64 skipped = m_source->skip(wanted);
        // QIODevice::skip() returns -1 on error, which must not lower the count.
        m_consumedBytes += qMax<qint64>(0, skipped);
    }
    if (!m_source || m_source->atEnd()) {
        m_sourceEnded = true;
    }
    if (m_sourceEnded && elapsed >= m_format.usecsForBytes(m_consumedBytes)) {
        setTicking(false);
        setState(State::Drained);
    }
}

void ClockAudioOutput::setState(State state)
{
    if (m_state == state) {
        return;
    }
    m_state = state;
    emit stateChanged(state);
}

void ClockAudioOutput::setTicking(bool ticking)
{
    // A clock may count its users, so only real changes are passed on.
    if (m_ticking == ticking) {
        return;
    }
    m_ticking = ticking;
    m_clock->setTicking(ticking);
}
