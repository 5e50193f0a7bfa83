#include "AudioDeviceLibrary.h"
#include "AudioDevices.h"
#include "AudioOutput.h"
#include "DeviceAudioInput.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The sound card library as the app loads it: found in the build, one copy
// of the audio interfaces on both sides (casts and signal connections
// across the library work), and the microphone made through it on first
// start.
class TestSoundDevices : public QObject
{
    Q_OBJECT

private slots:
    void loadsOnceWithOneCopyOfTheInterfaces()
    {
        AudioDevices *devices = AudioDeviceLibrary::devices();
        QVERIFY2(devices, qPrintable(AudioDeviceLibrary::filePath()));
        QCOMPARE(AudioDeviceLibrary::devices(), devices);

        std::unique_ptr<AudioOutput> output(devices->createOutput());
        QVERIFY(output);
        QVERIFY(qobject_cast<AudioOutput *>(output.get()));
        QCOMPARE(output->metaObject()->className(), "QtAudioOutput");
        QSignalSpy changed(output.get(), &AudioOutput::stateChanged);
        QVERIFY(changed.isValid());
        QCOMPARE(output->state(), AudioOutput::State::Stopped);

        QByteArray silence(3200, '\0');
        QBuffer source(&silence);
        source.open(QIODevice::ReadOnly);
        if (!devices->hasOutputDevice()) {
            // Nothing to play on: refused, and the output stays stopped.
            QVERIFY(!output->start(PcmFormat{16000, 1}, &source));
            QCOMPARE(output->state(), AudioOutput::State::Stopped);
        } else {
            QVERIFY(output->start(PcmFormat{16000, 1}, &source));
            QTRY_VERIFY_WITH_TIMEOUT(output->state() == AudioOutput::State::Drained, 10000);
            QVERIFY(!changed.isEmpty());
        }
    }

    void theMicrophoneIsMadeWhenFirstStarted()
    {
        DeviceAudioInput input;
        QCOMPARE(input.sampleRate(), 0);
        QVERIFY(!input.isActive());
        input.suspend(); // before a start: nothing to do, no crash
        input.stop();
        QSignalSpy samples(&input, &AudioInput::samplesCaptured);
        if (!input.start()) {
            // No microphone here: the sound card's reason comes through.
            QCOMPARE(input.errorText(), QStringLiteral("no audio input device"));
            QVERIFY(!input.isActive());
            QSKIP("no audio input device on this machine");
        }
        QVERIFY(input.sampleRate() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!samples.isEmpty(), 10000);
        input.stop();
        QVERIFY(!input.isActive());
    }
};

QTEST_MAIN(TestSoundDevices)
#include "tst_sounddevices.moc"
