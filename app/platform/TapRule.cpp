/*
 * Judges taps from a press and release pair: the press records pointer, time and place, and the
 * release compares them with its own. The host flag is shared by all rules that have no setting of
 * their own.
 */
#include "TapRule.h"

#include <QElapsedTimer>
#include <QLineF>

#include <atomic>

namespace {

std::atomic<bool> &desktopHost()
{
    static std::atomic<bool> desktop{false};
    return desktop;
}

} // namespace

bool TapRule::isDesktopHost()
{
    return desktopHost().load();
}

void TapRule::setDesktopHost(bool desktop)
{
    desktopHost().store(desktop);
}

qint64 TapRule::monotonicMs()
{
    // The timer starts on the first call only; release() uses differences, so the starting point
    // does not matter.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

void TapRule::press(const QPointF &position, Pointer pointer)
{
    m_pressed = true;
    m_pointer = pointer;
    m_pressedAt = now();
    m_pressedPosition = position;
}

bool TapRule::release(const QPointF &position)
{
    if (!m_pressed) {
        return false;
    }
    // Cleared before judging, so a second release is never a tap.
    m_pressed = false;
    const bool still =
        !m_checkDistance || QLineF(m_pressedPosition, position).length() < MaxMoveUnits;
    if (isDesktop() && m_pointer != Pointer::Touch) {
        // A deliberate click may be slow; a drag of the list is no click.
        return m_pointer == Pointer::LeftMouse && still;
    }
    return now() - m_pressedAt < MaxPressMs && still;
}
