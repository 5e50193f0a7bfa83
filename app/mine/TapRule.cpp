#include "TapRule.h"

#include <QElapsedTimer>
#include <QLineF>

qint64 TapRule::monotonicMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

void TapRule::press(const QPointF &position)
{
    m_pressed = true;
    m_pressedAt = now();
    m_pressedPosition = position;
}

bool TapRule::release(const QPointF &position)
{
    if (!m_pressed) {
        return false;
    }
    m_pressed = false;
    if (now() - m_pressedAt >= MaxPressMs) {
        return false;
    }
    return !m_checkDistance || QLineF(m_pressedPosition, position).length() < MaxMoveUnits;
}
