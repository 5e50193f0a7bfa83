/*
 * Turns a clip into PCM, serves it to an output through m_buffer and raises its signals from that
 * output's state. play() and replay() both lead to startFrom(), which finds an output if there is
 * none and changes to a clock-driven one when the output cannot start. A failure in mid-clip takes
 * the same path from the last position, without a second started(). The output reads m_buffer
 * while it runs, so it has to be stopped before the buffer or m_pcm changes.
 */
#include "QXAudioPlayer.h"

#include "AudioDeviceLibrary.h"
#include "AudioDevices.h"
#include "ClockAudioOutput.h"
#include "MonotonicAudioClock.h"
#include "Mp3Decoder.h"
#include "QXLogging.h"

namespace {

void warnOnceWithoutSound()
{
    static bool warned = false;
    if (!warned) {
        warned = true;
        qCWarning(lcAudio) << "no usable audio output: clips play silently, timed by the clock";
    }
}

// The wall clock of every silent playback; it lives as long as the process,
// so outputs deleted late never outlive it.
AudioClock *wallClock()
{
    static MonotonicAudioClock *clock = new MonotonicAudioClock;
    return clock;
}

} // namespace

QXAudioPlayer::QXAudioPlayer(QObject *parent) : QObject(parent) {}

QXAudioPlayer::~QXAudioPlayer()
{
    if (m_output) {
        // Disconnected first, so that stopping the output does not call back into a player being
        // destroyed.
        m_output->disconnect(this);
        m_output->stop();
    }
}

void QXAudioPlayer::setOutput(AudioOutput *output)
{
    if (m_playing) {
        stop();
    }
    replaceOutput(output);
}

void QXAudioPlayer::replaceOutput(AudioOutput *output)
{
    if (AudioOutput *old = m_output.release()) {
        // It may be the sender of the signal being handled: delete it later.
        old->disconnect(this);
        old->stop();
        old->deleteLater();
    }
    m_output.reset(output);
    // Reset for whichever output comes in, so fallBackToClock() has to set the flag after this
    // call.
    m_usingFallback = false;
    if (m_output) {
        // The unique_ptr owns the output; a QObject parent would delete it a second time.
        m_output->setParent(nullptr);
        connect(m_output.get(), &AudioOutput::stateChanged, this,
                &QXAudioPlayer::onOutputStateChanged);
    }
}

void QXAudioPlayer::ensureOutput()
{
    if (m_output) {
        return;
    }
    AudioDevices *devices = AudioDeviceLibrary::devices();
    if (devices && devices->hasOutputDevice()) {
        replaceOutput(devices->createOutput());
    } else {
        fallBackToClock();
    }
}

void QXAudioPlayer::fallBackToClock()
{
    warnOnceWithoutSound();
    replaceOutput(new ClockAudioOutput(wallClock()));
    m_usingFallback = true;
}

bool QXAudioPlayer::play(const AudioClip &clip)
{
    QByteArray pcm;
    PcmFormat format;
    if (clip.format == AudioClip::Format::Mp3) {
        Mp3Decoder::Result decoded = Mp3Decoder::decode(clip.data);
        if (!decoded.ok()) {
            qCWarning(lcAudio).noquote() << "clip not played:" << decoded.error;
            return false;
        }
        pcm = std::move(decoded.pcm);
        format = decoded.format;
    } else {
        format = PcmFormat{clip.mixRate, clip.channels()};
        pcm = clip.data;
        pcm.truncate(pcm.size() - pcm.size() % format.bytesPerFrame());
        if (!format.isValid() || pcm.isEmpty()) {
            qCWarning(lcAudio) << "clip not played: no samples at" << clip.mixRate << "Hz";
            return false;
        }
    }

    if (m_output) {
        // m_playing is left as it is, so when the new clip starts, the replaced one raises neither
        // stopped() nor playingChanged().
        m_output->stop();
    }
    m_buffer.close();
    m_pcm = std::move(pcm);
    m_format = format;
    emit durationChanged();
    return startFrom(0, false);
}

bool QXAudioPlayer::replay()
{
    if (m_pcm.isEmpty()) {
        return false;
    }
    if (m_output) {
        m_output->stop();
    }
    return startFrom(0, false);
}

bool QXAudioPlayer::startFrom(qint64 offsetUSecs, bool resume)
{
    ensureOutput();
    m_buffer.close();
    m_buffer.setData(m_pcm);
    m_buffer.open(QIODevice::ReadOnly);
    // The seek lands on a whole frame, at most at the clip's end, and the offset is then
    // recomputed from where it landed. At 22 050 Hz mono, 100 microseconds become 2 frames or 4
    // bytes, which is an offset of 90.
    m_buffer.seek(qMin<qint64>(m_format.bytesForUSecs(offsetUSecs), m_pcm.size()));
    m_offsetUSecs = m_format.usecsForBytes(m_buffer.pos());

    bool running = m_output->start(m_format, &m_buffer);
    // Tried once only: when the clock output itself refuses, the flag prevents another round.
    if (!running && !m_usingFallback) {
        fallBackToClock();
        running = m_output->start(m_format, &m_buffer);
    }
    if (!running) {
        // Not even the clock plays it (an unusable format): nothing started.
        const bool wasPlaying = m_playing;
        setPlaying(false);
        // Listeners that saw started() still get their finished(); for a fresh clip the return
        // value is enough.
        if (resume && wasPlaying) {
            emit finished();
        }
        return false;
    }
    setPlaying(true);
    if (!resume) {
        emit started();
    }
    return true;
}

void QXAudioPlayer::stop()
{
    if (m_output) {
        m_output->stop();
    }
    if (m_playing) {
        setPlaying(false);
        emit stopped();
    }
}

qint64 QXAudioPlayer::positionUSecs() const
{
    if (!m_output) {
        return 0;
    }
    // Gives the exact duration at the end, where adding two rounded-down times could fall slightly
    // short.
    if (m_output->state() == AudioOutput::State::Drained) {
        return durationUSecs();
    }
    return qMin(m_offsetUSecs + m_output->playedUSecs(), durationUSecs());
}

void QXAudioPlayer::onOutputStateChanged(AudioOutput::State state)
{
    if (!m_playing) {
        return;
    }
    if (state == AudioOutput::State::Drained) {
        // Cleared before finished() is raised, so a slot sees the player idle and may start the
        // next clip at once.
        setPlaying(false);
        emit finished();
    } else if (state == AudioOutput::State::Failed) {
        // The device gave up mid-clip: the rest plays against the clock.
        const qint64 position = positionUSecs();
        // The position must be read before this call, which replaces the output it is taken from.
        fallBackToClock();
        startFrom(position, true);
    }
}

void QXAudioPlayer::setPlaying(bool playing)
{
    if (m_playing == playing) {
        return;
    }
    m_playing = playing;
    emit playingChanged();
}
