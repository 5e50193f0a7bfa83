/*
 * Runs the two speaking characters over HTTP against a server process started for the test, while
 * playback still follows a manual clock. Answers therefore arrive in real time and need generous
 * waits, but the voice moves only when the test advances it. A message handler installed at the
 * start counts critical messages of the avatar category, which lets a test require that a viseme
 * list was taken without complaint. A test skips itself when the server's output says that the
 * speech or translation engine is not there.
 */
#include "ClockAudioOutput.h"
#include "KoutouServerProcess.h"
#include "ManualAudioClock.h"
#include "QXAIHuman.h"
#include "QXAIProxy.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

// The teacher and the robot against the real stand-in server: the teacher
// says a sentence with its own viseme list, the lips move through it and
// come to rest with the voice; the robot speaks in its own voice and
// translates a sentence of the seed scenes.
class TestAvatarEndToEnd : public QObject
{
    Q_OBJECT

    KoutouServerProcess m_server;
    QXClientConf m_conf;

    // Static because qInstallMessageHandler() takes a plain function, which has no object to keep
    // its state in.
    static QtMessageHandler s_previous;
    static int s_avatarErrors;

    static void countAvatarErrors(QtMsgType type, const QMessageLogContext &context,
                                  const QString &message)
    {
        if (type == QtCriticalMsg && qstrcmp(context.category, "koutou.avatar") == 0) {
            ++s_avatarErrors;
        }
        // Each message is passed on, counted or not, so the handler that was there before still
        // sees it.
        s_previous(type, context, message);
    }

    // Whether a failed answer comes from a server build without that engine.
    bool engineMissing(const QSignalSpy &answered, const char *engine)
    {
        // Needs at least one recorded answer. Both conditions must hold: a failure for another
        // reason is not skipped but goes on to fail the test's own checks.
        return answered.first().at(0).toInt() != 0 &&
               m_server.output().contains(QByteArray("engine ") + engine + " is not available");
    }

private slots:
    void initTestCase()
    {
        if (!KoutouServerProcess::isAvailable()) {
            QSKIP("this build has no koutou-server");
        }
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_conf.setQXLogicServerUrl(m_server.baseUrl().toString());
        m_conf.setQXUserId("13800138000");
        s_previous = qInstallMessageHandler(countAvatarErrors);
    }

    void cleanupTestCase() { qInstallMessageHandler(s_previous); }

    void teacherSaysASentenceWithMatchingLips()
    {
        ManualAudioClock clock;
        QXAIHuman teacher;
        teacher.setActive(false);
        teacher.player()->setOutput(new ClockAudioOutput(&clock));
        QStringList events;
        connect(&teacher, &QXAIHuman::aihuman_speak_start, this, [&events] { events << "start"; });
        connect(&teacher, &QXAIHuman::aihuman_speak_end, this, [&events] { events << "end"; });
        QSignalSpy arrived(teacher.proxy(), &QXAIProxy::tts_result_generated);
        // The counter is shared by the whole class, so it restarts here to cover this sentence
        // only.
        s_avatarErrors = 0;

        teacher.QXSpeak("Nice to meet you.");
        QVERIFY(arrived.wait(20000));
        if (engineMissing(arrived, "tts")) {
            QSKIP("the stand-in server of this build has no speech synthesis");
        }
        QCOMPARE(arrived.first().at(0).toInt(), 0);
        QCOMPARE(arrived.first().at(3).toString(), QXAIHuman::voiceIdOf("Nice to meet you."));
        // The clock has not moved yet, so the voice has started but cannot have ended.
        QCOMPARE(events, QStringList{"start"});

        // Every entry names visemes of the scheme; together they last as long as the voice.
        const QJsonArray list = arrived.first().at(2).toJsonValue().toArray();
        QVERIFY(list.size() >= 5);
        double listMs = 0;
        for (const QJsonValue &entry : list) {
            for (const QString &id : entry.toArray().at(0).toString().split(' ')) {
                bool numbered = false;
                const int viseme = id.toInt(&numbered);
                // The flag is needed because toInt() returns 0 for text that is no number, and 0
                // is a valid viseme here.
                QVERIFY2(numbered && viseme >= 0 && viseme <= 21, qPrintable(id));
            }
            // An entry's time counts once however many ids share it: ["2 5", 120] would add 120
            // ms, not 240.
            listMs += entry.toArray().at(1).toDouble();
        }
        const qint64 clipMs = teacher.player()->durationMs();
        QVERIFY2(qAbs(listMs - double(clipMs)) <= 30,
                 qPrintable(QString("%1 vs %2").arg(listMs).arg(clipMs)));
        QCOMPARE(s_avatarErrors, 0); // no malformed entry, no missing image

        // The lips go through the sentence's shapes, each at its time.
        QSet<QString> shown;
        // Stops short of the clip's end, so the voice is still playing at each comparison.
        for (qint64 at = 10; at < clipMs; at += 10) {
            clock.advanceMs(10);
            teacher.refreshFrames();
            QCOMPARE(teacher.currentFrameId(),
                     teacher.lips()->frameIdAt(double(teacher.player()->positionUSecs()) / 1000.0));
            // Drops the image number, turning "3_5" into "3", so that different visemes are
            // counted and not the images of one movement.
            shown.insert(teacher.currentFrameId().section('_', 0, 0));
        }
        QVERIFY2(shown.size() >= 5, qPrintable(QStringList(shown.values()).join(',')));
        // The loop ends at most 10 ms before the end of the clip, so this step passes it, and the
        // mouth must be back on its resting image.
        clock.advanceMs(100);
        QCOMPARE(events, (QStringList{"start", "end"}));
        QCOMPARE(teacher.currentFrameId(), QString("0_1"));
    }

    void robotSpeaksInItsOwnVoiceAndTranslates()
    {
        ManualAudioClock clock;
        QXAIRobot robot;
        robot.player()->setOutput(new ClockAudioOutput(&clock));
        QXAIHuman teacher;
        teacher.player()->setOutput(new ClockAudioOutput(&clock));

        QSignalSpy robotSpeech(robot.proxy(), &QXAIProxy::tts_result_generated);
        QSignalSpy teacherSpeech(teacher.proxy(), &QXAIProxy::tts_result_generated);
        QSignalSpy started(&robot, &QXAIRobot::robot_speak_start);
        QSignalSpy ended(&robot, &QXAIRobot::robot_speak_end);
        robot.QXSpeak("Nice to meet you.");
        // Both say the same sentence, so a difference in the sound has to come from the voice.
        teacher.QXSpeak("Nice to meet you.");
        QVERIFY(robotSpeech.wait(20000));
        if (engineMissing(robotSpeech, "tts")) {
            QSKIP("the stand-in server of this build has no speech synthesis");
        }
        QCOMPARE(robotSpeech.first().at(0).toInt(), 0);
        // The teacher's answer may have come while the robot's was awaited. wait() only notices
        // new signals, so the spy is checked first.
        QVERIFY(!teacherSpeech.isEmpty() || teacherSpeech.wait(20000));
        QCOMPARE(started.size(), 1);
        const QByteArray robotVoice = robotSpeech.first().at(1).value<AudioClip>().data;
        const QByteArray teacherVoice = teacherSpeech.first().at(1).value<AudioClip>().data;
        QVERIFY(!robotVoice.isEmpty());
        QVERIFY(robotVoice != teacherVoice);
        clock.advanceMs(robot.player()->durationMs() + 50);
        QCOMPARE(ended.size(), 1);

        QSignalSpy translated(&robot, &QXAIRobot::mt_result_generated);
        QSignalSpy answered(robot.proxy(), &QXAIProxy::mt_result_generated);
        robot.QXMT2CN("Nice to meet you.", "seed#1");
        // The proxy reports failed answers too, which is what allows a missing translator to be
        // recognised instead of running into the timeout.
        QVERIFY(answered.wait(20000));
        if (engineMissing(answered, "translator")) {
            QSKIP("the stand-in server of this build has no translation");
        }
        QCOMPARE(translated.size(), 1);
        QCOMPARE(translated.first().at(1).toString(), QString("seed#1"));
        // Any Chinese character will do, since the exact wording is up to the translator.
        QVERIFY(translated.first().at(0).toString().contains(QRegularExpression("\\p{Han}")));
    }
};

QtMessageHandler TestAvatarEndToEnd::s_previous = nullptr;
int TestAvatarEndToEnd::s_avatarErrors = 0;

QTEST_GUILESS_MAIN(TestAvatarEndToEnd)
#include "tst_avatar_e2e.moc"
