/*
 * Checks how captured sound passes from a HostMicrophone to whoever polls it. Samples pushed into
 * a FakeAudioInput come out of take() as chunks under the key "data", and an empty chunk marks the
 * end of the capture. One test polls from a second thread, others call take() on the test thread,
 * where a blocking call would hang the test. The last link is checked by letting a
 * PhoneRecordPanel record through a DesktopHost with the same kind of microphone.
 */
#include "DesktopHost.h"
#include "DesktopHostDialogs.h"
#include "HostMicrophone.h"
#include "PhoneRecordPanel.h"
#include "WaveformModel.h"

#include "FakeAudioInput.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

namespace {

// Both calls do nothing and drop their callbacks, so code that waited for an answer from a dialog
// would not get one.
struct NoDialogs : DesktopHostDialogs
{
    void choosePhoto(const PhotoRequest &, PhotoDone) override {}
    void showDocument(const QString &, const QUrl &, std::function<void()>) override {}
};

} // namespace

// The desktop host's microphone capture: 16 000 Hz mono chunks of 100 ms
// handed to a polling thread, the tail at the stop, and an immediate end
// when there is no microphone; and the phone form of the recording panel
// recording through the desktop host.
class TestHostMicrophone : public QObject
{
    Q_OBJECT

private slots:
    void chunksReachAPollingThread_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("16 kHz mono") << 16000 << 1;
        QTest::newRow("48 kHz stereo") << 48000 << 2;
    }

    void chunksReachAPollingThread()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        auto *input = new FakeAudioInput(rate, channels);
        HostMicrophone microphone(input);
        QVERIFY(microphone.start());

        QList<QByteArray> chunks;
        // Until join() returns, only this thread touches chunks, so the list needs no lock. The
        // empty chunk is stored before the loop ends, which lets the test check it.
        std::thread poller([&] {
            for (;;) {
                const QByteArray chunk =
                    microphone.take()->value(QStringLiteral("data")).toByteArray();
                chunks.append(chunk);
                if (chunk.isEmpty()) {
                    break;
                }
            }
        });
        // 1.05 s of sound, delivered in 10 ms pieces.
        for (int i = 0; i < 105; ++i) {
            input->deliver(
                FakeAudioInput::sine(440.0, rate, channels, rate / 100, 0.5, i * rate / 100));
        }
        // The stop must come before the join: the poller leaves its loop only on the empty chunk
        // that ends the capture.
        microphone.stop();
        poller.join();

        // 1.05 s makes ten full chunks, a tail of 50 ms and the empty end chunk, so 12 are
        // expected and 11 is the lower bound.
        QVERIFY(chunks.size() >= 11);
        QVERIFY(chunks.constLast().isEmpty());
        qsizetype total = 0;
        for (qsizetype i = 0; i + 1 < chunks.size(); ++i) {
            total += chunks.at(i).size();
            // The last chunk before the empty one is the tail and may be short; those before it
            // must be full.
            if (i + 2 < chunks.size()) {
                QCOMPARE(chunks.at(i).size(), HostMicrophone::ChunkBytes);
            }
        }
        QVERIFY2(std::abs(total / 2 - 16800) <= 64, qPrintable(QString::number(total)));
        QVERIFY(!input->isActive());
    }

    void noMicrophoneEndsAtOnce()
    {
        HostMicrophone microphone(new FakeAudioInput(16000, 1, false));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("##microphone unavailable"));
        QVERIFY(!microphone.start());
        // Even after a failed start the poller gets the end mark, so its loop can finish.
        QVERIFY(microphone.take()->value(QStringLiteral("data")).toByteArray().isEmpty());
    }

    void phoneFormRecordsThroughTheDesktopHost()
    {
        qRegisterMetaType<AudioClip>();
        QTemporaryDir dir;
        DesktopHost host(std::make_unique<NoDialogs>(), dir.filePath(QStringLiteral("host.conf")));
        auto *input = new FakeAudioInput(48000, 2);
        host.setMicrophone(new HostMicrophone(input));
        PhoneRecordPanel panel(&host);
        QSignalSpy stop(&panel, &RecordPanel::qxrecord_stop);
        // Connected before the recording starts, so that no waveform update is missed.
        QSignalSpy bars(panel.waveform(), &QAbstractItemModel::dataChanged);

        panel.startRecord(QStringLiteral("S#1#1700000000"));
        for (int i = 0; i < 50; ++i) { // half a second of 1 kHz in 10 ms pieces
            input->deliver(FakeAudioInput::sine(1000.0, 48000, 2, 480, 0.5, i * 480));
        }
        QVERIFY(bars.wait(5000)); // the waveform follows the chunks
        panel.confirm();
        // The stop signal may arrive some time after confirm(), so the check is repeated with the
        // event loop running, for up to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(stop.size(), 1, 10000);
        const AudioClip clip = stop.constFirst().at(1).value<AudioClip>();
        QCOMPARE(clip.mixRate, 16000);
        QVERIFY(!clip.stereo);
        // 50 pieces of 480 frames are 24000 frames at 48 kHz, half a second, which makes 8000
        // samples at 16 kHz.
        QVERIFY2(std::abs(clip.data.size() / 2 - 8000) <= 64,
                 qPrintable(QString::number(clip.data.size())));
        QVERIFY(!input->isActive());
    }

    void takeBeforeAnyStartDoesNotBlock()
    {
        HostMicrophone microphone(new FakeAudioInput);
        QVERIFY(microphone.take()->value(QStringLiteral("data")).toByteArray().isEmpty());
    }

    void restartForgetsTheOldCapture()
    {
        auto *input = new FakeAudioInput;
        HostMicrophone microphone(input);
        QVERIFY(microphone.start());
        // This chunk is left untaken on purpose; the second start has to throw it away.
        input->deliver(QByteArray(HostMicrophone::ChunkBytes, '\x01'));
        microphone.stop();
        QVERIFY(microphone.start());
        input->deliver(QByteArray(HostMicrophone::ChunkBytes, '\x02'));
        // Stopping before the takes lets the second take() return the end mark instead of waiting
        // for more sound.
        microphone.stop();
        // The input is already 16 kHz mono, so the chunk can be compared byte for byte.
        QCOMPARE(microphone.take()->value(QStringLiteral("data")).toByteArray(),
                 QByteArray(HostMicrophone::ChunkBytes, '\x02'));
        QVERIFY(microphone.take()->value(QStringLiteral("data")).toByteArray().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHostMicrophone)
#include "tst_hostmicrophone.moc"
