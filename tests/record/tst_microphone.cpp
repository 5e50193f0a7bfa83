#include "CapturePipeline.h"
#include "DesktopRecordPanel.h"
#include "QtAudioInput.h"

#include <QDir>
#include <QTemporaryDir>

#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>

// The real microphone through Qt Multimedia, where the machine has one
// (skipped elsewhere): it opens, delivers 16-bit samples of whole frames
// at the format it reports, suspends and resumes; and the desktop form of
// the recording panel records a 16 000 Hz mono clip from it.
class TestMicrophone : public QObject
{
    Q_OBJECT

private slots:
    void capturesFromTheDefaultDevice()
    {
        if (QMediaDevices::defaultAudioInput().isNull()) {
            QSKIP("no audio input device on this machine");
        }
        QtAudioInput input;
        QVERIFY2(input.start(), qPrintable(input.errorText()));
        QVERIFY(input.sampleRate() > 0);
        QVERIFY(input.channelCount() > 0);
        QSignalSpy samples(&input, &AudioInput::samplesCaptured);
        QTRY_VERIFY_WITH_TIMEOUT(!samples.isEmpty(), 10000);
        for (const QList<QVariant> &call : samples) {
            QCOMPARE(call.at(0).toByteArray().size() % (2 * input.channelCount()), 0);
        }
        input.suspend();
        input.resume();
        input.stop();
        QVERIFY(!input.isActive());
    }

    void desktopPanelRecordsFromIt()
    {
        if (QMediaDevices::defaultAudioInput().isNull()) {
            QSKIP("no audio input device on this machine");
        }
        qRegisterMetaType<AudioClip>();
        QTemporaryDir dir;
        DesktopRecordPanel panel;
        panel.setRecordingsDir(dir.path());
        QSignalSpy stop(&panel, &RecordPanel::qxrecord_stop);
        QSignalSpy processed(panel.pipeline(), &CapturePipeline::samplesProcessed);
        panel.startRecord(QStringLiteral("live"));
        QVERIFY(panel.isRecording());
        QTRY_VERIFY_WITH_TIMEOUT(!processed.isEmpty(), 10000);
        panel.confirm();
        QCOMPARE(stop.size(), 1);
        const AudioClip clip = stop.constFirst().at(1).value<AudioClip>();
        QCOMPARE(clip.mixRate, 16000);
        QVERIFY(!clip.stereo);
        QVERIFY(clip.data.size() > 0);
        QVERIFY(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("live.wav"))));
    }
};

QTEST_MAIN(TestMicrophone)
#include "tst_microphone.moc"
