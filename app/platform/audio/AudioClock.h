#pragma once

#include <QObject>

// A source of time for outputs that play against a clock. advanced() is
// raised whenever time moves on enough to be looked at: every few
// milliseconds for the monotonic clock while ticking, at every step of a
// manual clock.
class AudioClock : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual qint64 nowUSecs() const = 0;
    // Outputs ask for ticks while they play, so an idle clock costs nothing.
    virtual void setTicking(bool ticking) { Q_UNUSED(ticking) }

signals:
    void advanced();
};
