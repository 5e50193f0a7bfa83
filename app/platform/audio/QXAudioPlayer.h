#pragma once

#include "AudioClip.h"
#include "AudioOutput.h"
#include "PcmFormat.h"

#include <QBuffer>
#include <QObject>

#include <memory>

// Plays one clip at a time: an MP3 from speech synthesis (decoded with
// libmpg123) or the learner's PCM, by the same path. Its position is what
// the output reports as played, so lip sync follows the sound itself.
//
// Without a sound device (QMediaDevices lists none, or the device fails)
// the clip is played silently against the monotonic clock, so started() and
// finished() still come in order and in time; a warning says so once per
// process. A clip that does not decode plays nothing and raises nothing.
class QXAudioPlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY durationChanged)

public:
    explicit QXAudioPlayer(QObject *parent = nullptr);
    ~QXAudioPlayer() override;

    // Replaces the output (owned from then on); tests pass a ClockAudioOutput
    // over a ManualAudioClock. Without one the sound card is used.
    void setOutput(AudioOutput *output);
    AudioOutput *output() const { return m_output.get(); }

    // Decodes and plays the clip from its start, replacing what plays (the
    // replaced clip raises nothing more). False when the clip does not
    // decode: then nothing plays and started() is not raised.
    bool play(const AudioClip &clip);
    // Plays the last clip again from its start; false when there is none.
    bool replay();
    // Stops playback; stopped() when something was playing.
    void stop();

    bool isPlaying() const { return m_playing; }
    bool hasClip() const { return !m_pcm.isEmpty(); }
    // The play position, from the output: what has been heard of the clip.
    qint64 positionUSecs() const;
    qint64 positionMs() const { return positionUSecs() / 1000; }
    qint64 durationUSecs() const { return m_format.usecsForBytes(m_pcm.size()); }
    qint64 durationMs() const { return durationUSecs() / 1000; }
    PcmFormat format() const { return m_format; }

signals:
    void started();
    void finished();
    void stopped();
    void playingChanged();
    void durationChanged();

private:
    // resume: the device failed mid-clip and the rest continues silently.
    bool startFrom(qint64 offsetUSecs, bool resume);
    void replaceOutput(AudioOutput *output);
    void onOutputStateChanged(AudioOutput::State state);
    void fallBackToClock();
    void setPlaying(bool playing);
    void ensureOutput();

    std::unique_ptr<AudioOutput> m_output;
    bool m_usingFallback = false;
    QByteArray m_pcm;
    PcmFormat m_format;
    QBuffer m_buffer;
    qint64 m_offsetUSecs = 0; // where the current output started in the clip
    bool m_playing = false;
};
