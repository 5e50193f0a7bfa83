/*
 * Moves time forward by positive steps, updating it before listeners are told.
 */
#include "ManualAudioClock.h"

void ManualAudioClock::advanceUSecs(qint64 usecs)
{
    if (usecs <= 0) {
        return;
    }
    m_now += usecs;
    emit advanced();
}
