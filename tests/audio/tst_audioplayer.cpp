/*
 * Checks MP3 decoding and the player's signals, position and fallback output, with clips generated
 * by Mp3Fixture. Cases built on Rig move a manual clock by hand, so that starts, ends and
 * positions can be checked at exact milliseconds without waiting. The two cases that make their
 * own QXAudioPlayer run in real time and wait for its finished signal.
 */
#include "AudioDeviceLibrary.h"
#include "AudioDevices.h"
#include "ClockAudioOutput.h"
#include "ManualAudioClock.h"
#include "Mp3Decoder.h"
#include "Mp3Fixture.h"
#include "QXAudioPlayer.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// An output that starts, plays a little and then fails, as a device that
// disappears mid-clip does.
class FailingOutput : public AudioOutput
{
public:
    // Accepts any format and leaves the source unread. The played position stays 0 until fail sets
    // it.
    bool start(const PcmFormat &, QIODevice *) override
    {
        m_state = State::Active;
        return true;
    }
    void stop() override { m_state = State::Stopped; }
    qint64 playedUSecs() const override { return m_played; }
    State state() const override { return m_state; }
    // Position and state are set before the signal, so that a slot asking the output sees how far
    // it got and that it has failed.
    void fail(qint64 playedUSecs)
    {
        m_played = playedUSecs;
        m_state = State::Failed;
        emit stateChanged(m_state);
    }

private:
    State m_state = State::Stopped;
    qint64 m_played = 0;
};

} // namespace

// Playback of MP3 and PCM clips: decoding, events in order, the position
// the output reports, and playing on without a sound device.
class TestAudioPlayer : public QObject
{
    Q_OBJECT

private:
    struct Rig
    {
        // Declared before the player and so destroyed after it, because the player's output is
        // built on a pointer to this clock.
        ManualAudioClock clock;
        QXAudioPlayer player;
        QSignalSpy started{&player, &QXAudioPlayer::started};
        QSignalSpy finished{&player, &QXAudioPlayer::finished};
        QSignalSpy stopped{&player, &QXAudioPlayer::stopped};
        Rig() { player.setOutput(new ClockAudioOutput(&clock)); }
    };

private slots:
    void decodesWhatAnEncoderWrites_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("22050 mono") << 22050 << 1;
        QTest::newRow("16000 mono") << 16000 << 1;
        QTest::newRow("44100 stereo") << 44100 << 2;
    }

    void decodesWhatAnEncoderWrites()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        const Mp3Decoder::Result decoded =
            Mp3Decoder::decode(Mp3Fixture::toneMp3(rate, 1000, channels));
        QVERIFY2(decoded.ok(), qPrintable(decoded.error));
        // The parentheses keep the comma inside the braces from being read as another macro
        // argument.
        QCOMPARE(decoded.format, (PcmFormat{rate, channels}));
        // The encoder adds its delay and pads to whole frames of 1152 or 576 samples.
        const qint64 ms = decoded.format.usecsForBytes(decoded.pcm.size()) / 1000;
        // Up to three frames of 1152 samples may be added: at 22050 Hz that is 156 ms, so 1000 to
        // 1156 ms passes. Less than 1000 ms would mean lost sound.
        QVERIFY2(ms >= 1000 && ms <= 1000 + 3 * 1152 * 1000 / rate,
                 qPrintable(QString::number(ms)));
    }

    void undecodableClips_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        const QByteArray mp3 = Mp3Fixture::toneMp3(22050, 1000);
        QTest::newRow("empty") << QByteArray() << "the clip is empty";
        QTest::newRow("not mp3") << QByteArray(4000, 'x') << "the clip holds no MP3 audio";
        // The length 16 is given because the header contains zero bytes, at which a plain C string
        // would end.
        QTest::newRow("a wave file")
            << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(2000, '\0')
            << "the clip holds no MP3 audio";
        QTest::newRow("header only") << mp3.left(10) << "the clip holds no MP3 audio";
        // Cut inside a frame: 48 kbit/s at 22050 Hz makes frames of 156 or 157 bytes.
        QTest::newRow("truncated") << mp3.left(mp3.size() / 2 + 40) << "the MP3 clip is truncated";
    }

    void undecodableClips()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QCOMPARE(Mp3Decoder::decode(file).error, error);

        Rig rig;
        // This both silences the warning and demands it: the test fails if the message does not
        // come.
        QTest::ignoreMessage(QtWarningMsg, qPrintable("clip not played: " + error));
        QVERIFY(!rig.player.play(AudioClip::mp3(file)));
        QVERIFY(!rig.player.isPlaying());
        QCOMPARE(rig.started.size(), 0);
        // Time passes to show that the refused clip left nothing behind that could finish later.
        rig.clock.advanceMs(2000);
        QCOMPARE(rig.finished.size(), 0);
    }

    // A refused clip must not disturb the running one: its position stays at 100 ms, and the
    // remaining 400 ms bring it to its end at 500.
    void anUndecodableClipLeavesTheCurrentOnePlaying()
    {
        Rig rig;
        QVERIFY(rig.player.play(AudioClip::pcm16(Mp3Fixture::tonePcm(16000, 500))));
        rig.clock.advanceMs(100);
        QTest::ignoreMessage(QtWarningMsg, "clip not played: the clip holds no MP3 audio");
        QVERIFY(!rig.player.play(AudioClip::mp3(QByteArray(1000, 'x'))));
        QVERIFY(rig.player.isPlaying());
        QCOMPARE(rig.player.positionMs(), 100);
        rig.clock.advanceMs(400);
        QCOMPARE(rig.finished.size(), 1);
    }

    void positionFollowsThePlayedSound()
    {
        Rig rig;
        const QByteArray mp3 = Mp3Fixture::toneMp3(22050, 1200);
        QVERIFY(rig.player.play(AudioClip::mp3(mp3)));
        QCOMPARE(rig.started.size(), 1);
        QVERIFY(rig.player.isPlaying());
        const qint64 duration = rig.player.durationUSecs();
        QCOMPARE(duration,
                 Mp3Decoder::decode(mp3).format.usecsForBytes(Mp3Decoder::decode(mp3).pcm.size()));

        QCOMPARE(rig.player.positionUSecs(), 0);
        // A step of 37 ms does not fall on whole samples at 22050 Hz, where one sample lasts about
        // 45.4 microseconds; hence the tolerance of 46. The expected time is counted from the
        // start, so errors that add up would show.
        for (int ms = 37; ms < duration / 1000; ms += 37) {
            rig.clock.advanceMs(37);
            // Whole samples at 22050 Hz: within one sample of the clock.
            QVERIFY(qAbs(rig.player.positionUSecs() - ms * 1000) <= 46);
            QCOMPARE(rig.finished.size(), 0);
        }
        // Less than 200 ms remain after the loop, so this runs past the end. The position must
        // then stop at the duration and not follow the clock.
        rig.clock.advanceMs(200);
        QCOMPARE(rig.finished.size(), 1);
        QVERIFY(!rig.player.isPlaying());
        QCOMPARE(rig.player.positionUSecs(), duration);
        QCOMPARE(rig.started.size(), 1);
        QCOMPARE(rig.stopped.size(), 0);
    }

    void pcmClipsPlayByTheSamePath_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("stereo");
        QTest::addColumn<int>("ms");
        QTest::newRow("phone recording") << 16000 << false << 750;
        QTest::newRow("desktop stereo") << 48000 << true << 300;
    }

    void pcmClipsPlayByTheSamePath()
    {
        QFETCH(int, rate);
        QFETCH(bool, stereo);
        QFETCH(int, ms);
        Rig rig;
        QVERIFY(rig.player.play(
            AudioClip::pcm16(Mp3Fixture::tonePcm(rate, ms, stereo ? 2 : 1), rate, stereo)));
        QCOMPARE(rig.player.durationMs(), ms);
        // One millisecond before the end nothing may be reported, and the next one must finish the
        // clip. This pins the length for both rates and channel counts.
        rig.clock.advanceMs(ms - 1);
        QCOMPARE(rig.finished.size(), 0);
        rig.clock.advanceMs(1);
        QCOMPARE(rig.finished.size(), 1);
    }

    void stopAndReplay()
    {
        Rig rig;
        QVERIFY(rig.player.play(AudioClip::pcm16(Mp3Fixture::tonePcm(16000, 400))));
        rig.clock.advanceMs(150);
        rig.player.stop();
        QCOMPARE(rig.stopped.size(), 1);
        QVERIFY(!rig.player.isPlaying());
        // Stopping keeps the position reached, while the replay below begins at 0 again.
        QCOMPARE(rig.player.positionMs(), 150);
        rig.clock.advanceMs(1000);
        QCOMPARE(rig.finished.size(), 0);
        rig.player.stop(); // nothing plays: nothing to report
        QCOMPARE(rig.stopped.size(), 1);

        QVERIFY(rig.player.replay());
        QCOMPARE(rig.started.size(), 2);
        QCOMPARE(rig.player.positionMs(), 0);
        rig.clock.advanceMs(400);
        QCOMPARE(rig.finished.size(), 1);

        // Replay while playing starts over without an end of the first run.
        QVERIFY(rig.player.replay());
        rig.clock.advanceMs(300);
        QVERIFY(rig.player.replay());
        rig.clock.advanceMs(300);
        QCOMPARE(rig.finished.size(), 1);
        QCOMPARE(rig.player.positionMs(), 300);
        rig.clock.advanceMs(100);
        QCOMPARE(rig.finished.size(), 2);
        // One play and three replays make four starts. The first run was stopped and the third cut
        // short by a replay, so only two runs finished.
        QCOMPARE(rig.started.size(), 4);
    }

    void aNewClipReplacesThePlayingOne()
    {
        Rig rig;
        QVERIFY(rig.player.play(AudioClip::pcm16(Mp3Fixture::tonePcm(16000, 1000))));
        rig.clock.advanceMs(300);
        QVERIFY(rig.player.play(AudioClip::pcm16(Mp3Fixture::tonePcm(16000, 200))));
        QCOMPARE(rig.started.size(), 2);
        QCOMPARE(rig.player.positionMs(), 0);
        rig.clock.advanceMs(200);
        QCOMPARE(rig.finished.size(), 1);
        // The replaced clip had 700 ms left. Running well past that shows that its end is never
        // reported.
        rig.clock.advanceMs(1000);
        QCOMPARE(rig.finished.size(), 1);
        // The clip is still held after it has finished, which is what lets replay work after an
        // end.
        QVERIFY(rig.player.hasClip());
    }

    void withoutADevicePlaysAgainstTheWallClock()
    {
        // The default output: the sound card when there is one, else the clock.
        QXAudioPlayer player;
        QSignalSpy started(&player, &QXAudioPlayer::started);
        QSignalSpy finished(&player, &QXAudioPlayer::finished);
        const AudioDevices *devices = AudioDeviceLibrary::devices();
        // The warning is expected only where no device exists, as an expected message that fails
        // to come is an error. Because it comes once per process, this case has to run before
        // others that may fall back to the clock.
        if (!devices || !devices->hasOutputDevice()) {
            QTest::ignoreMessage(QtWarningMsg,
                                 "no usable audio output: clips play silently, timed by the clock");
        }
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(player.play(AudioClip::mp3(Mp3Fixture::toneMp3(22050, 200))));
        QCOMPARE(started.size(), 1);
        QVERIFY(finished.wait(5000));
        // The clip may end up to 15 ms early against the elapsed timer, but a player that skipped
        // the waiting would fail here.
        QVERIFY(elapsed.elapsed() >= player.durationMs() - 15);
        QCOMPARE(player.positionUSecs(), player.durationUSecs());
        // Once per process, not per clip.
        QVERIFY(player.play(AudioClip::pcm16(Mp3Fixture::tonePcm(16000, 50))));
        QVERIFY(finished.wait(5000));
        QCOMPARE(started.size(), 2);
    }

    void aDeviceThatFailsMidClipIsReplacedByTheClock()
    {
        QXAudioPlayer player;
        auto *output = new FailingOutput;
        player.setOutput(output);
        QSignalSpy started(&player, &QXAudioPlayer::started);
        QSignalSpy finished(&player, &QXAudioPlayer::finished);
        QVERIFY(player.play(AudioClip::pcm16(Mp3Fixture::tonePcm(16000, 300))));
        // (The warning about playing silently comes once per process.)
        output->fail(200000);
        QVERIFY(player.isPlaying());
        // The device had played 200000 microseconds, so the clock has to carry on from 200 ms.
        // Starting at 0 would repeat sound already heard.
        QVERIFY(player.positionMs() >= 200);
        QVERIFY(finished.wait(5000));
        // The change of output happens inside one playback, so listeners get no second start.
        QCOMPARE(started.size(), 1);
        QCOMPARE(finished.size(), 1);
    }
};

// The moc include below is needed because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestAudioPlayer)
#include "tst_audioplayer.moc"
