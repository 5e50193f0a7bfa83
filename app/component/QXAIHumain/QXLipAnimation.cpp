/*
 * Turns relative frame lengths into cumulative end times once, then finds the frame due at a play
 * position by binary search.
 */
#include "QXLipAnimation.h"

#include <algorithm>
#include <cmath>

QXLipAnimation::QXLipAnimation(QString name, QList<QXLipFrame> frames, double framePeriodMs)
    : m_name(std::move(name)), m_frames(std::move(frames)), m_framePeriodMs(framePeriodMs)
{
    double end = 0;
    m_frameEndsMs.reserve(m_frames.size());
    for (const QXLipFrame &frame : std::as_const(m_frames)) {
        end += frame.relativeLength * m_framePeriodMs;
        m_frameEndsMs.append(end);
    }
    m_durationMs = end;
}

int QXLipAnimation::frameIndexAt(double positionMs) const
{
    // The empty check also keeps a zero duration out of fmod.
    if (isEmpty() || positionMs < 0 || !std::isfinite(positionMs)) {
        return -1;
    }
    // With ends at 50, 150 and 200, position 260 wraps to 60 and gives index 1.
    const double within = std::fmod(positionMs, m_durationMs);
    // The first frame that ends after the position; frames of no length are passed over.
    const auto it = std::upper_bound(m_frameEndsMs.cbegin(), m_frameEndsMs.cend(), within);
    if (it == m_frameEndsMs.cend()) {
        return int(m_frames.size()) - 1;
    }
    return int(it - m_frameEndsMs.cbegin());
}
