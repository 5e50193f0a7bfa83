#pragma once

#include "AudioApiExport.h"
#include "PcmFormat.h"

#include <QObject>

class QIODevice;

// Where decoded sound goes: an output pulls 16-bit PCM from a source device
// and reports how much of it has been played, which is the play position
// lip sync follows. Implementations: the sound card (QtAudioOutput) and a
// clock that plays silently in real or manual time (ClockAudioOutput).
class KOUTOU_AUDIO_API AudioOutput : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Stopped, // not started, or stopped
        Active,  // playing
        Drained, // the source ended and everything was played
        Failed,  // the device stopped with an error
    };
    Q_ENUM(State)

    using QObject::QObject;

    // Starts pulling PCM of the format from source, which must stay alive
    // until the output is stopped. False when nothing can play (no device,
    // a format the device refuses); the state then stays Stopped.
    virtual bool start(const PcmFormat &format, QIODevice *source) = 0;
    virtual void stop() = 0;
    // Microseconds of the source played since start (not merely buffered).
    virtual qint64 playedUSecs() const = 0;
    virtual State state() const = 0;

signals:
    void stateChanged(AudioOutput::State state);
};
