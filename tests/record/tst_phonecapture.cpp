#include "FakeAppPlugin.h"
#include "PhoneRecordPanel.h"
#include "WaveformModel.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <atomic>
#include <thread>

namespace {

// A chunk whose every sample carries its sequence number, so a clip shows
// whether any chunk was lost, repeated or reordered.
QByteArray numberedChunk(int sequence, int samples = 160)
{
    QByteArray chunk(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        qToLittleEndian(qint16(sequence % 30000), chunk.data() + i * 2);
    }
    return chunk;
}

// Counts the non-empty chunks the host has handed out.
class CountingHost : public FakeAppPlugin
{
public:
    std::optional<QVariantMap> getRecordAudio() override
    {
        std::optional<QVariantMap> record = FakeAppPlugin::getRecordAudio();
        if (record && !record->value(QStringLiteral("data")).toByteArray().isEmpty()) {
            ++delivered;
        }
        return record;
    }
    std::atomic<int> delivered{0};
};

// A host that ignores the stop: its capture only ends when the test says so.
class StuckHost : public FakeAppPlugin
{
public:
    void stopRecordAudio() override { ++stops; }
    std::atomic<int> stops{0};
};

} // namespace

Q_DECLARE_METATYPE(std::optional<QVariantMap>)

// The phone form of the recording panel: the capture loop on its worker
// thread, the hand-over of chunks and bars to the main thread, confirm and
// cancel, and what a faulty host can do to it.
class TestPhoneCapture : public QObject
{
    Q_OBJECT

    struct Spies
    {
        explicit Spies(PhoneRecordPanel &panel)
            : start(&panel, &RecordPanel::qxrecord_start),
              stop(&panel, &RecordPanel::qxrecord_stop),
              cancel(&panel, &RecordPanel::qxrecord_cancel),
              unavailable(&panel, &RecordPanel::record_unavailable)
        {
        }
        QSignalSpy start;
        QSignalSpy stop;
        QSignalSpy cancel;
        QSignalSpy unavailable;
    };

    static AudioClip stoppedClip(const QSignalSpy &stop)
    {
        return stop.constLast().at(1).value<AudioClip>();
    }

private slots:
    void initTestCase() { qRegisterMetaType<AudioClip>(); }

    void confirmCollectsEveryChunk()
    {
        FakeAppPlugin host;
        PhoneRecordPanel panel(&host);
        Spies spies(panel);
        panel.startRecord(QStringLiteral("S#3#1700000000"));
        QCOMPARE(spies.start.size(), 1);
        QCOMPARE(spies.start.constFirst().at(0).toString(), QStringLiteral("S#3#1700000000"));
        QCOMPARE(host.callCount(QStringLiteral("startRecordAudio")), 1);
        QVERIFY(panel.isRecording());

        QByteArray expected;
        for (int i = 0; i < 5; ++i) {
            expected += numberedChunk(i);
            host.enqueueChunk(numberedChunk(i));
        }
        panel.confirm();
        QCOMPARE(host.callCount(QStringLiteral("stopRecordAudio")), 1);
        QTRY_COMPARE_WITH_TIMEOUT(spies.stop.size(), 1, 10000);
        QCOMPARE(spies.stop.constFirst().at(0).toString(), QStringLiteral("S#3#1700000000"));
        const AudioClip clip = stoppedClip(spies.stop);
        QCOMPARE(clip.data, expected);
        QCOMPARE(clip.mixRate, 16000);
        QCOMPARE(clip.stereo, false);
        QVERIFY(!panel.isRecording());
        QVERIFY(!panel.isLoopRunning());
    }

    // Thousands of chunks from a host on its own thread, confirm in the
    // middle: the clip is exactly the chunks the host delivered, in order.
    void fastHostConfirmMidStream()
    {
        CountingHost host;
        PhoneRecordPanel panel(&host);
        QAbstractItemModelTester tester(panel.waveform(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Spies spies(panel);
        panel.startRecord(QStringLiteral("fast"));

        std::atomic<bool> stopFeeding{false};
        std::thread feeder([&] {
            for (int i = 0; i < 20000 && !stopFeeding; ++i) {
                host.enqueueChunk(numberedChunk(i, 32 + (i % 7) * 16));
                if (i % 64 == 0) {
                    std::this_thread::yield();
                }
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(host.delivered >= 3000, 10000);
        panel.confirm();
        stopFeeding = true;
        feeder.join();

        QTRY_COMPARE_WITH_TIMEOUT(spies.stop.size(), 1, 10000);
        const QByteArray clip = stoppedClip(spies.stop).data;
        QByteArray expected;
        for (int i = 0; i < host.delivered; ++i) {
            expected += numberedChunk(i, 32 + (i % 7) * 16);
        }
        QCOMPARE(clip.size(), expected.size());
        QVERIFY(clip == expected);
        QVERIFY(host.delivered >= 3000);
    }

    void barsReachTheMainThread()
    {
        FakeAppPlugin host;
        PhoneRecordPanel panel(&host);
        panel.setRandomSeed(11);
        QSignalSpy changed(panel.waveform(), &QAbstractItemModel::dataChanged);
        panel.startRecord(QStringLiteral("bars"));
        QByteArray loud(3200, '\0');
        for (int i = 0; i < 1600; ++i) {
            qToLittleEndian(qint16(12000), loud.data() + i * 2);
        }
        host.enqueueChunk(loud);
        QVERIFY(changed.wait(5000));
        // Bar 16 has weight 1: level 180 × (1 + r), r < 0.2.
        const QRectF middle = panel.waveform()->bars().at(16);
        QVERIFY2(middle.height() >= 180.0 && middle.height() < 216.0,
                 qPrintable(QString::number(middle.height())));
        QCOMPARE(middle.center().y(), 90.0);
        QCOMPARE(middle.x(), 26.0 * 16);
        panel.cancel();
    }

    void shortChunkIsCollectedButLeavesTheBars()
    {
        FakeAppPlugin host;
        PhoneRecordPanel panel(&host);
        Spies spies(panel);
        const QList<QRectF> before = panel.waveform()->bars();
        QSignalSpy changed(panel.waveform(), &QAbstractItemModel::dataChanged);
        panel.startRecord(QStringLiteral("short"));
        host.enqueueChunk(QByteArray(20, '\x7f'));
        panel.confirm();
        QTRY_COMPARE_WITH_TIMEOUT(spies.stop.size(), 1, 10000);
        QCOMPARE(stoppedClip(spies.stop).data, QByteArray(20, '\x7f'));
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(panel.waveform()->bars(), before);
    }

    void cancelRaisesNoClip()
    {
        FakeAppPlugin host;
        PhoneRecordPanel panel(&host);
        Spies spies(panel);
        panel.startRecord(QStringLiteral("c1"));
        host.enqueueChunk(numberedChunk(1));
        panel.cancel();
        QCOMPARE(host.callCount(QStringLiteral("stopRecordAudio")), 1);
        QCOMPARE(spies.cancel.size(), 1);
        QCOMPARE(spies.cancel.constFirst().at(0).toString(), QStringLiteral("c1"));
        QCOMPARE(spies.stop.size(), 0);
        QVERIFY(!panel.isRecording());
        // Cancelling again, or confirming after, does nothing.
        panel.cancel();
        panel.confirm();
        QCOMPARE(spies.cancel.size(), 1);
        QCOMPARE(spies.stop.size(), 0);
    }

    // Records that end the capture, and chunks of odd sizes.
    void hostRecords_data()
    {
        QTest::addColumn<QList<std::optional<QVariantMap>>>("records");
        QTest::addColumn<QByteArray>("clip");

        const QVariantMap a{{QStringLiteral("data"), QByteArray("abcd")}};
        const QVariantMap odd{{QStringLiteral("data"), QByteArray("xyz")}};
        const QVariantMap noData{{QStringLiteral("other"), 1}};
        const QVariantMap wrongType{
            {QStringLiteral("data"), QVariantMap{{QStringLiteral("x"), 1}}}};
        const QVariantMap empty{{QStringLiteral("data"), QByteArray()}};
        const QVariantMap late{{QStringLiteral("data"), QByteArray("late")}};

        QTest::newRow("no record ends")
            << QList<std::optional<QVariantMap>>{a, std::nullopt, late} << QByteArray("abcd");
        QTest::newRow("record without data ends")
            << QList<std::optional<QVariantMap>>{a, noData, late} << QByteArray("abcd");
        QTest::newRow("data of another type ends")
            << QList<std::optional<QVariantMap>>{a, wrongType, late} << QByteArray("abcd");
        QTest::newRow("empty chunk ends")
            << QList<std::optional<QVariantMap>>{a, empty, late} << QByteArray("abcd");
        // Odd chunks are kept as the byte stream they form; only a last odd byte is dropped.
        QTest::newRow("odd chunks")
            << QList<std::optional<QVariantMap>>{odd, odd, odd, empty} << QByteArray("xyzxyzxy");
    }

    void hostRecords()
    {
        QFETCH(QList<std::optional<QVariantMap>>, records);
        QFETCH(QByteArray, clip);
        FakeAppPlugin host;
        PhoneRecordPanel panel(&host);
        Spies spies(panel);
        QSignalSpy ended(&panel, &PhoneRecordPanel::captureLoopEnded);
        panel.startRecord(QStringLiteral("r"));
        for (const auto &record : records) {
            host.enqueueRecord(record);
        }
        QVERIFY(ended.wait(5000));
        QVERIFY(panel.isRecording());
        panel.confirm();
        QCOMPARE(spies.stop.size(), 1);
        QCOMPARE(stoppedClip(spies.stop).data, clip);
    }

    void hugeChunkIsCollected()
    {
        FakeAppPlugin host;
        PhoneRecordPanel panel(&host);
        Spies spies(panel);
        panel.startRecord(QStringLiteral("huge"));
        const QByteArray huge(8 * 1024 * 1024, '\x01');
        host.enqueueChunk(huge);
        panel.confirm();
        QTRY_COMPARE_WITH_TIMEOUT(spies.stop.size(), 1, 10000);
        QCOMPARE(stoppedClip(spies.stop).data.size(), huge.size());
    }

    // The host never ends its capture: confirm gives up after its bounded
    // wait with a warning and hands on what came so far; the next recording
    // starts only once the old loop has ended.
    void hostThatNeverEnds()
    {
        StuckHost host;
        PhoneRecordPanel panel(&host);
        panel.setConfirmWaitMs(100);
        Spies spies(panel);
        QSignalSpy ended(&panel, &PhoneRecordPanel::captureLoopEnded);
        QSignalSpy bars(panel.waveform(), &QAbstractItemModel::dataChanged);
        panel.startRecord(QStringLiteral("stuck"));
        host.enqueueChunk(numberedChunk(1));
        QVERIFY(bars.wait(5000)); // the loop has taken the chunk
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("capture did not end within 100 ms"));
        panel.confirm();
        QVERIFY(spies.stop.wait(10000));
        QCOMPARE(spies.stop.size(), 1);
        QCOMPARE(stoppedClip(spies.stop).data, numberedChunk(1));
        QCOMPARE(host.stops.load(), 1);
        QVERIFY(panel.isLoopRunning());
        QVERIFY(!panel.isRecording());

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("previous capture loop still running"));
        panel.startRecord(QStringLiteral("next"));
        QCOMPARE(spies.start.size(), 2);
        // The old loop still polls the host: the new capture has not started.
        QCOMPARE(host.callCount(QStringLiteral("startRecordAudio")), 1);
        host.enqueueChunk(numberedChunk(2)); // drained by the old loop, not part of "next"
        host.endCapture();
        QVERIFY(ended.wait(5000));
        QTRY_COMPARE(host.callCount(QStringLiteral("startRecordAudio")), 2);
        host.enqueueChunk(numberedChunk(3));
        host.endCapture();
        panel.confirm();
        QTRY_COMPARE_WITH_TIMEOUT(spies.stop.size(), 2, 10000);
        QCOMPARE(stoppedClip(spies.stop).data, numberedChunk(3));
    }

    // While the host hangs, confirm and the next start return at once and
    // the main thread's event loop keeps running; the clip follows when the
    // host lets its loop end, with every chunk it delivered.
    void aHangingHostLeavesTheEventLoopRunning()
    {
        StuckHost host;
        PhoneRecordPanel panel(&host);
        panel.setConfirmWaitMs(10 * 60 * 1000); // no give-up during the test
        Spies spies(panel);
        QSignalSpy bars(panel.waveform(), &QAbstractItemModel::dataChanged);
        panel.startRecord(QStringLiteral("hanging"));
        host.enqueueChunk(numberedChunk(1));
        QVERIFY(bars.wait(5000));

        int turns = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, &panel, [&turns] { ++turns; });
        ticker.start(0);
        panel.confirm();
        QCOMPARE(spies.stop.size(), 0);
        QVERIFY(panel.isRecording());
        QVERIFY(panel.isFinishing());
        panel.confirm(); // a second press while the clip waits does nothing
        QTRY_VERIFY_WITH_TIMEOUT(turns >= 20, 10000);
        QCOMPARE(spies.stop.size(), 0);
        QCOMPARE(host.stops.load(), 1);

        // The host hands out one more chunk after the stop, then ends.
        host.enqueueChunk(numberedChunk(2));
        host.endCapture();
        QVERIFY(spies.stop.wait(10000));
        QCOMPARE(stoppedClip(spies.stop).data, numberedChunk(1) + numberedChunk(2));
        QVERIFY(!panel.isRecording());

        // A start while the next loop hangs is deferred, not waited for.
        panel.startRecord(QStringLiteral("second"));
        QTRY_COMPARE(host.callCount(QStringLiteral("startRecordAudio")), 2);
        panel.cancel(); // stops; this host ignores it
        QVERIFY(panel.isLoopRunning());
        panel.startRecord(QStringLiteral("third"));
        QCOMPARE(spies.start.size(), 3);
        const int before = turns;
        QTRY_VERIFY_WITH_TIMEOUT(turns >= before + 20, 10000);
        QCOMPARE(host.callCount(QStringLiteral("startRecordAudio")), 2);
        host.endCapture();
        QTRY_COMPARE_WITH_TIMEOUT(host.callCount(QStringLiteral("startRecordAudio")), 3, 10000);
        host.enqueueChunk(numberedChunk(4));
        host.endCapture();
        panel.confirm(); // at once or once the loop has ended, whichever comes
        QTRY_COMPARE_WITH_TIMEOUT(spies.stop.size(), 2, 10000);
        QCOMPARE(stoppedClip(spies.stop).data, numberedChunk(4));
        QCOMPARE(spies.cancel.size(), 1);
    }

    // A cancel while the confirmed clip waits for the host drops it.
    void cancelWhileFinishingDropsTheClip()
    {
        StuckHost host;
        PhoneRecordPanel panel(&host);
        panel.setConfirmWaitMs(10 * 60 * 1000);
        Spies spies(panel);
        QSignalSpy ended(&panel, &PhoneRecordPanel::captureLoopEnded);
        panel.startRecord(QStringLiteral("dropped"));
        host.enqueueChunk(numberedChunk(1));
        panel.confirm();
        panel.cancel();
        QCOMPARE(spies.cancel.size(), 1);
        QVERIFY(!panel.isRecording());
        host.endCapture();
        QVERIFY(ended.wait(5000));
        QCOMPARE(spies.stop.size(), 0);
    }

    void capturesFollowOneAnother()
    {
        FakeAppPlugin host;
        PhoneRecordPanel panel(&host);
        Spies spies(panel);
        for (int i = 0; i < 20; ++i) {
            panel.startRecord(QStringLiteral("v%1").arg(i));
            // After a cancel the capture starts once the old loop has ended.
            QTRY_COMPARE_WITH_TIMEOUT(host.callCount(QStringLiteral("startRecordAudio")), i + 1,
                                      10000);
            host.enqueueChunk(numberedChunk(i));
            if (i % 3 == 0) {
                panel.cancel();
            } else {
                const qsizetype stops = spies.stop.size();
                panel.confirm();
                QTRY_COMPARE_WITH_TIMEOUT(spies.stop.size(), stops + 1, 10000);
                QCOMPARE(stoppedClip(spies.stop).data, numberedChunk(i));
            }
        }
        QCOMPARE(spies.cancel.size(), 7);
        QCOMPARE(spies.stop.size(), 13);
    }

    void captureEndingAtOnceMeansNoMicrophone()
    {
        FakeAppPlugin host;
        PhoneRecordPanel panel(&host);
        Spies spies(panel);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("capture ended without audio"));
        panel.startRecord(QStringLiteral("m"));
        host.endCapture();
        QVERIFY(spies.unavailable.wait(5000));
        QCOMPARE(spies.unavailable.constFirst().at(0).toString(),
                 RecordPanel::MicrophoneUnavailableText);
        QCOMPARE(spies.cancel.size(), 1);
        QVERIFY(!panel.isRecording());
    }

    void confirmOfNothingHandsNothingOn()
    {
        PhoneRecordPanel panel(nullptr);
        Spies spies(panel);
        panel.startRecord(QStringLiteral("none"));
        QCOMPARE(spies.start.size(), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("holds no audio"));
        panel.confirm();
        QCOMPARE(spies.stop.size(), 0);
        QCOMPARE(spies.unavailable.constFirst().at(0).toString(), RecordPanel::NothingRecordedText);
        QCOMPARE(spies.cancel.size(), 1);
    }

    void closingWhileCapturingStopsTheHost()
    {
        FakeAppPlugin host;
        {
            PhoneRecordPanel panel(&host);
            panel.startRecord(QStringLiteral("closing"));
            host.enqueueChunk(numberedChunk(1));
        }
        QCOMPARE(host.callCount(QStringLiteral("stopRecordAudio")), 1);
    }
};

QTEST_GUILESS_MAIN(TestPhoneCapture)
#include "tst_phonecapture.moc"
