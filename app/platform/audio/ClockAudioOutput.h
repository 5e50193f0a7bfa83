#pragma once

#include "AudioOutput.h"

#include <QPointer>

class AudioClock;
class QIODevice;

// An output without sound: it consumes its source at the format's rate
// against a clock. With the monotonic clock it stands in for a missing or
// failed sound device, so clips still start and end in order and in time;
// with a manual clock it makes playback deterministic for tests.
class ClockAudioOutput : public AudioOutput
{
    Q_OBJECT

public:
    // The clock is not owned and must outlive the output.
    explicit ClockAudioOutput(AudioClock *clock, QObject *parent = nullptr);
    ~ClockAudioOutput() override;

    bool start(const PcmFormat &format, QIODevice *source) override;
    void stop() override;
    qint64 playedUSecs() const override;
    State state() const override { return m_state; }

private:
    void poll();
    void setState(State state);
    void setTicking(bool ticking);

    AudioClock *m_clock;
    PcmFormat m_format;
    QPointer<QIODevice> m_source;
    qint64 m_startUSecs = 0;
    qint64 m_consumedBytes = 0;
    qint64 m_playedAtStop = 0;
    bool m_sourceEnded = false;
    bool m_ticking = false;
    State m_state = State::Stopped;
};
