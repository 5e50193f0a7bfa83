/*
 * Plays a looping image sequence by wrapping the elapsed time and walking through the frame
 * durations.
 */
#include "QXSpriteAnimation.h"

QXSpriteAnimation::QXSpriteAnimation(QList<Frame> frames)
{
    for (const Frame &frame : frames) {
        if (frame.durationMs > 0) {
            m_frames.append(frame);
            m_durationMs += frame.durationMs;
        }
    }
}

QUrl QXSpriteAnimation::imageAt(qint64 elapsedMs) const
{
    if (isEmpty()) {
        return {};
    }
    qint64 within = elapsedMs % m_durationMs;
    // The remainder keeps the sign of the elapsed time: with a duration of 100, -30 becomes 70.
    if (within < 0) {
        within += m_durationMs;
    }
    for (const Frame &frame : m_frames) {
        if (within < frame.durationMs) {
            return frame.image;
        }
        within -= frame.durationMs;
    }
    return m_frames.last().image;
}
