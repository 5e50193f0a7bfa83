#include "HostMicrophone.h"

#include "FakeAudioInput.h"

#include <QRegularExpression>
#include <QTest>
#include <thread>

// The desktop host's microphone capture: 16 000 Hz mono chunks of 100 ms
// handed to a polling thread, the tail at the stop, and an immediate end
// when there is no microphone.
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
        microphone.stop();
        poller.join();

        QVERIFY(chunks.size() >= 11);
        QVERIFY(chunks.constLast().isEmpty());
        qsizetype total = 0;
        for (qsizetype i = 0; i + 1 < chunks.size(); ++i) {
            total += chunks.at(i).size();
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
        QVERIFY(microphone.take()->value(QStringLiteral("data")).toByteArray().isEmpty());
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
        input->deliver(QByteArray(HostMicrophone::ChunkBytes, '\x01'));
        microphone.stop();
        QVERIFY(microphone.start());
        input->deliver(QByteArray(HostMicrophone::ChunkBytes, '\x02'));
        microphone.stop();
        QCOMPARE(microphone.take()->value(QStringLiteral("data")).toByteArray(),
                 QByteArray(HostMicrophone::ChunkBytes, '\x02'));
        QVERIFY(microphone.take()->value(QStringLiteral("data")).toByteArray().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHostMicrophone)
#include "tst_hostmicrophone.moc"
