/*
 * Measures the time since construction and runs one timer for all users that want ticks.
 */
#include "MonotonicAudioClock.h"

MonotonicAudioClock::MonotonicAudioClock(QObject *parent) : AudioClock(parent)
{
    m_elapsed.start();
    m_ticker.setInterval(10);
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &AudioClock::advanced);
}

qint64 MonotonicAudioClock::nowUSecs() const
{
    return m_elapsed.nsecsElapsed() / 1000;
}

void MonotonicAudioClock::setTicking(bool ticking)
{
    // Counting users keeps the ticks going for the others when one stops, and the floor of 0
    // absorbs a surplus release.
    m_tickUsers = qMax(0, m_tickUsers + (ticking ? 1 : -1));
    if (m_tickUsers > 0 && !m_ticker.isActive()) {
        m_ticker.start();
    } else if (m_tickUsers == 0) {
        m_ticker.stop();
    }
}
