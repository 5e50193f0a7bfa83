/*
 * Decides taps in two steps: press either reports the tap itself or stores place and time, which
 * the next release compares with the limits.
 */
#include "TapTracker.h"

#include <QLineF>

TapTracker::TapTracker()
{
    m_clock = [] {
        static QElapsedTimer timer;
        if (!timer.isValid()) {
            timer.start();
        }
        return timer.elapsed();
    };
}

bool TapTracker::pressCountsAtOnce(bool mouse)
{
#ifdef Q_OS_WIN
    return mouse;
#else
    Q_UNUSED(mouse)
    return false;
#endif
}

bool TapTracker::press(const QPointF &position, bool mouse)
{
    if (pressCountsAtOnce(mouse)) {
        // Clearing the flag makes the release that follows this click return false, so one click
        // does not count twice.
        m_pressed = false;
        return true;
    }
    m_pressed = true;
    m_pressPosition = position;
    m_pressTime = m_clock();
    return false;
}

bool TapTracker::release(const QPointF &position)
{
    if (!m_pressed) {
        return false;
    }
    m_pressed = false;
    const qint64 held = m_clock() - m_pressTime;
    const qreal moved = QLineF(m_pressPosition, position).length();
    return held < MaxTapMs && moved < MaxTapDistance;
}
