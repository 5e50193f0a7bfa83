#pragma once

#include "AudioClock.h"

#include <QElapsedTimer>
#include <QTimer>

// The wall clock (monotonic), ticking every 10 ms while asked to.
class MonotonicAudioClock : public AudioClock
{
    Q_OBJECT

public:
    explicit MonotonicAudioClock(QObject *parent = nullptr);

    qint64 nowUSecs() const override;
    void setTicking(bool ticking) override;

private:
    QElapsedTimer m_elapsed;
    QTimer m_ticker;
    int m_tickUsers = 0;
};
