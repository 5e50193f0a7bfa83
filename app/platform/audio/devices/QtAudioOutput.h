#pragma once

#include "AudioOutput.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

class QAudioSink;
class QIODevice;

// The sound card, through QAudioSink in pull mode. Its position is the
// sink's processed time (PulseAudio reports the time played, the device's
// latency already taken off), smoothed between the sink's timing updates
// with a monotonic clock so it advances every displayed frame and never
// runs backwards.
//
// A device that stops taking sound (its processed time stands still for
// 1.5 s) or reports an error counts as failed, so the player can go on
// without it instead of waiting for an end that never comes.
class QtAudioOutput : public AudioOutput
{
    Q_OBJECT

public:
    explicit QtAudioOutput(QObject *parent = nullptr);
    ~QtAudioOutput() override;

    // True when the system has an audio output device at all.
    static bool hasDevice();

    bool start(const PcmFormat &format, QIODevice *source) override;
    void stop() override;
    qint64 playedUSecs() const override;
    State state() const override { return m_state; }

private:
    void onSinkStateChanged();
    void watch();
    void fail(const char *why);
    void setState(State state);

    QAudioSink *m_sink = nullptr; // kept from clip to clip while the format stays
    PcmFormat m_sinkFormat;
    QPointer<QIODevice> m_source;
    PcmFormat m_format;
    State m_state = State::Stopped;
    qint64 m_totalUSecs = -1; // known once the source is exhausted
    qint64 m_playedAtStop = 0;
    // Every 10 ms while playing: the end of the clip, and a device that stalls.
    QTimer m_watch;
    QElapsedTimer m_sinceProgress;
    qint64 m_lastReported = -1;
    // Smoothing: the last reported position and when it was first seen.
    mutable qint64 m_anchorUSecs = -1;
    mutable QElapsedTimer m_sinceAnchor;
    mutable qint64 m_lastEstimate = 0;
};
