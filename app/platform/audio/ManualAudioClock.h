#pragma once

#include "AudioClock.h"

// A clock that moves only when told to: playback and lip sync become
// deterministic, step by step, without sound or waiting.
class ManualAudioClock : public AudioClock
{
    Q_OBJECT

public:
    using AudioClock::AudioClock;

    qint64 nowUSecs() const override { return m_now; }
    void advanceUSecs(qint64 usecs);
    void advanceMs(qint64 ms) { advanceUSecs(ms * 1000); }

private:
    qint64 m_now = 0;
};
