/*
 * Drives the robot controller with both of its inputs under the test's control: a scripted HTTP
 * server decides what each request gets back, and a manual clock decides how far playback has
 * come. A test builds its own Robot, asks it to speak or translate, waits for the proxy's signal
 * that the answer is in, and then moves the clock to play the clip. The server and the
 * configuration are shared by the tests, so init() has to clear the recorded requests and put the
 * good speech reply back before each one.
 */
#include "ClockAudioOutput.h"
#include "ManualAudioClock.h"
#include "Mp3Fixture.h"
#include "QXAIProxy.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"
#include "ScriptedHttpServer.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedHttpServer::Reply;

namespace {

const QByteArray TtsPath = "/logic/contentGen/qxtts/realtime";
const QByteArray MtPath = "/logic/contentGen/qxmt/realtime";

// A robot whose player runs on a manual clock, with its events in order.
struct Robot
{
    // Declared before robot so that it is destroyed after it: the output handed to the player is
    // built with a pointer to this clock.
    ManualAudioClock clock;
    QXAIRobot robot;
    QStringList events;
    Robot()
    {
        robot.player()->setOutput(new ClockAudioOutput(&clock));
        QObject::connect(&robot, &QXAIRobot::robot_button_down, [this] { events << "down"; });
        QObject::connect(&robot, &QXAIRobot::robot_speak_start, [this] { events << "start"; });
        QObject::connect(&robot, &QXAIRobot::robot_speak_end, [this] { events << "end"; });
        QObject::connect(&robot, &QXAIRobot::robot_speak_stop, [this] { events << "stop"; });
    }
    // True means the proxy reported an answer within five seconds, including an answer that
    // failed. The spy exists before the request goes out, so the answer cannot slip past it.
    bool speak(const QString &text)
    {
        QSignalSpy arrived(robot.proxy(), &QXAIProxy::tts_result_generated);
        robot.QXSpeak(text);
        return arrived.wait(5000);
    }
    // Rounds up to whole milliseconds, so that advancing the clock by the result reaches the end
    // of the clip: 600000 µs gives 600, 600001 µs gives 601.
    int clipMs() const { return int((robot.player()->durationUSecs() + 999) / 1000); }
};

} // namespace

// The robot partner against a scripted logic server.
class TestAIRobot : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    QXClientConf m_conf;

    static QByteArray json(const QJsonObject &object)
    {
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
    // The body is the same for success and failure apart from retCode, so a failing test shows
    // that the code alone decides, even with playable sound in the reply.
    static QByteArray ttsReply(int retCode = 0)
    {
        return json({{"retCode", retCode},
                     {"mp3Data", QString::fromLatin1(Mp3Fixture::toneMp3(16000, 600).toBase64())},
                     {"voiceId", "v"},
                     {"sampleRate", 16000},
                     {"visemeList", QJsonArray()},
                     {"ErrorMsg", "x"}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_conf.setQXLogicServerUrl(m_server.baseUrl().toString());
        m_conf.setQXUserId("13800138000");
    }

    void init()
    {
        // Request counts are compared exactly, so requests left over from an earlier test would
        // break them.
        m_server.clearRequests();
        m_server.setReply(TtsPath, Reply::json(ttsReply()));
    }

    void speaksInItsOwnVoice()
    {
        Robot r;
        QVERIFY(r.speak("Nice to meet you."));
        QVERIFY(r.robot.isSpeaking());
        r.clock.advanceMs(r.clipMs());
        QCOMPARE(r.events, (QStringList{"start", "end"}));
        // The same sentence again must cause a second request, and both must carry the robot's
        // speaker and voice.
        QVERIFY(r.speak("Nice to meet you."));
        const auto sent = m_server.requests(TtsPath);
        QCOMPARE(sent.size(), 2);
        for (const auto &request : sent) {
            QCOMPARE(request.json().value("speakerId").toString(), QString("2"));
            QCOMPARE(request.json().value("voiceId").toString(),
                     QString("67bd7ea9f29298144bcc5d3725f560a6"));
        }
    }

    void stopAndRepeat()
    {
        Robot r;
        r.robot.repeat(); // nothing has been said yet
        QVERIFY(r.events.isEmpty());
        QVERIFY(r.speak("Try again."));
        r.clock.advanceMs(200);
        r.robot.stopSpeak();
        QCOMPARE(r.events, (QStringList{"start", "stop"}));
        // The clock runs on well past the stop; a late "end" would show up here as a third event.
        r.clock.advanceMs(2000);
        QCOMPARE(r.events.size(), 2);

        r.robot.repeat();
        // Repeating after a stop begins at zero, not at the 200 ms where the voice was cut off.
        QCOMPARE(r.robot.player()->positionMs(), 0);
        r.clock.advanceMs(300);
        r.robot.repeat(); // while speaking: from the start again
        // The second repeat went back to the start, so the whole clip length is needed to reach
        // "end". The interrupted run leaves a second "start" behind but neither "stop" nor "end".
        r.clock.advanceMs(r.clipMs());
        QCOMPARE(r.events, (QStringList{"start", "stop", "start", "start", "end"}));
    }

    void failedSpeechRaisesNothing()
    {
        m_server.setReply(TtsPath, Reply::json(ttsReply(4)));
        Robot r;
        // Has to be registered before the request. The test also fails if the message never comes;
        // its "x" is the ErrorMsg of the reply.
        QTest::ignoreMessage(QtCriticalMsg, "##server failed to handle tts request,error: x");
        QVERIFY(r.speak("Hello."));
        r.clock.advanceMs(2000);
        QVERIFY(r.events.isEmpty());
    }

    void translates()
    {
        // With the reply held back, the first translation stays open for as long as the test
        // needs.
        m_server.setReply(MtPath, Reply::hold());
        Robot r;
        QSignalSpy translated(&r.robot, &QXAIRobot::mt_result_generated);
        QCOMPARE(r.robot.QXMT2CN("Nice to meet you.", "line#1"), 0);
        // Asked while the first is out: it waits for the channel.
        QCOMPARE(r.robot.QXMT2CN("Goodbye.", "line#2"), 0);
        // One held request after two calls shows that the second has not been sent yet.
        QTRY_COMPARE(m_server.heldCount(), 1);
        m_server.releaseHeld(Reply::json(
            json({{"retCode", 0}, {"text", "很高兴认识你。"}, {"resourceId", "line#1"}})));
        QVERIFY(translated.wait(5000));
        QCOMPARE(translated.size(), 1);
        QCOMPARE(translated.first().at(0).toString(), QString("很高兴认识你。"));
        QCOMPARE(translated.first().at(1).toString(), QString("line#1"));
        const QJsonObject sent = m_server.requests(MtPath).first().json();
        QCOMPARE(sent.value("source").toString(), QString("English"));
        QCOMPARE(sent.value("target").toString(), QString("Chinese"));
        QCOMPARE(sent.value("text").toString(), QString("Nice to meet you."));
        QCOMPARE(sent.value("resourceId").toString(), QString("line#1"));
        // The answer to the first freed the channel, so now "Goodbye." is the one being held.
        QTRY_COMPARE(m_server.heldCount(), 1);
        QCOMPARE(m_server.requests(MtPath).last().json().value("text").toString(),
                 QString("Goodbye."));

        // A failed translation raises nothing.
        QSignalSpy proxied(r.robot.proxy(), &QXAIProxy::mt_result_generated);
        // QJsonObject keeps its keys sorted, which is why ErrorMsg comes before retCode here
        // although the reply lists them the other way round.
        QTest::ignoreMessage(
            QtCriticalMsg,
            "##unexcepted response in mt request:{\"ErrorMsg\":\"x\",\"retCode\":5}");
        m_server.releaseHeld(Reply::json(json({{"retCode", 5}, {"ErrorMsg", "x"}})));
        // Waits on the proxy, because the robot's own signal is expected to stay silent and could
        // only time out.
        QVERIFY(proxied.wait(5000));
        QCOMPARE(translated.size(), 1);
    }

    void pressResizeAndPosition()
    {
        Robot r;
        r.robot.press();
        QCOMPARE(r.events, QStringList{"down"});
        QCOMPARE(r.robot.size(), QSizeF(214, 214));
        QCOMPARE(r.robot.robotScale(), QSizeF(1, 1));
        r.robot.QXResize(QSizeF(321, 107));
        // Measured against the initial 214 by 214: 321 / 214 = 1.5 and 107 / 214 = 0.5. The
        // picture's scale follows the width alone, over its 1024 pixels.
        QCOMPARE(r.robot.robotScale(), QSizeF(1.5, 0.5));
        QCOMPARE(r.robot.pictureScale(), 321.0 / 1024.0);
        r.robot.setPosition(QPointF(10, 20));
        r.robot.setPosition(QPointF(-4, 1));
        // Positions add up instead of replacing each other: 10 - 4 = 6 and 20 + 1 = 21.
        QCOMPARE(r.robot.position(), QPointF(6, 21));
        // Cutting "qrc" off the URL leaves the ":/..." form that QImage can open.
        QVERIFY(QImage(r.robot.picture().toString().mid(3)).size() == QSize(1024, 1024));
    }
};

QTEST_GUILESS_MAIN(TestAIRobot)
#include "tst_airobot.moc"
