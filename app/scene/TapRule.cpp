/*
 * Tells a tap from a longer or moving touch: press() stores where and when it began, and release()
 * measures against that.
 */
#include "TapRule.h"

#include <QLineF>

bool TapRule::isDesktopBuild()
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return false;
#else
    return true;
#endif
}

bool TapRule::press(const QPointF &position, qint64 ms, bool leftButton)
{
    if (m_desktop) {
        m_pressed = false;
        return leftButton;
    }
    m_pressed = true;
    m_start = position;
    m_startMs = ms;
    return false;
}

bool TapRule::release(const QPointF &position, qint64 ms)
{
    if (!m_pressed) {
        return false;
    }
    m_pressed = false;
    // Both limits are exclusive: 199 ms can be a tap, 200 ms cannot.
    return ms - m_startMs < MaxMs && QLineF(m_start, position).length() < MaxDistance;
}
