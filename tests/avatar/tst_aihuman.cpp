/*
 * Drives the avatar through whole utterances: a scripted HTTP server answers the speech and score
 * requests, and a manual clock stands in for the sound card. Each Rig records start, end and stop
 * in order, so tests compare the full sequence and not only that a signal came. Requests travel
 * over a real connection and are waited for, whereas playback moves only when a test advances the
 * clock. The expected lip frames are tables worked out by hand and looked up at the player's
 * position.
 */
#include "ClockAudioOutput.h"
#include "ManualAudioClock.h"
#include "Mp3Fixture.h"
#include "QXAIHuman.h"
#include "QXAIProxy.h"
#include "QXAudioPlayer.h"
#include "QXAvatarArt.h"
#include "QXClientConf.h"
#include "ScriptedHttpServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedHttpServer::Reply;
// Lets a Reply travel in a QVariant, which addColumn and QFETCH need for the table of failing
// replies.
Q_DECLARE_METATYPE(Reply)

namespace {

const QByteArray TtsPath = "/logic/contentGen/qxtts/realtime";
const QByteArray EvalPath = "/logic/api/qxScore";

// 21 (p b m) for 100 ms, "1 6" for 100 ms, 2 for 260 ms, silence for 40 ms.
const QByteArray VisemeList = R"([["21",100],["1 6",100],["2",260],["0",40]])";

// What that list shows, worked out by hand at 20 frames per second:
// frame id and the millisecond it starts at; 500 ms in all, then again.
const QList<QPair<int, QString>> ExpectedFrames = {
    {0, "21_1"},  {50, "21_3"}, {100, "1_2"}, {150, "6_2"}, {200, "2_1"},
    {252, "2_3"}, {304, "2_5"}, {356, "2_3"}, {408, "2_1"}, {460, "0_1"},
};
// The sum of the list, 100 + 100 + 260 + 40. The clips that play with it are longer, so the loop
// is tested too.
constexpr int ExpectedLengthMs = 500;

// Wraps the time into one round of the animation and takes the last entry that has started, so the
// table must be ascending and begin at 0. For 704 ms the rest is 204, which is past 200 but before
// 252, giving 2_1.
QString expectedFrameAt(qint64 ms)
{
    const qint64 within = ms % ExpectedLengthMs;
    QString frame;
    for (const auto &[start, id] : ExpectedFrames) {
        if (within >= start) {
            frame = id;
        }
    }
    return frame;
}

// An avatar whose player runs on a manual clock, with its events in order.
struct Rig
{
    // Declared before the avatar and so destroyed after it, because the output given to the
    // avatar's player is built on a pointer to this clock.
    ManualAudioClock clock;
    QXAIHuman avatar;
    QStringList events;
    Rig()
    {
        avatar.player()->setOutput(new ClockAudioOutput(&clock));
        avatar.setActive(false); // frames are looked at by the test
        QObject::connect(&avatar, &QXAIHuman::aihuman_speak_start, [this] { events << "start"; });
        QObject::connect(&avatar, &QXAIHuman::aihuman_speak_end, [this] { events << "end"; });
        QObject::connect(&avatar, &QXAIHuman::aihuman_speak_stop, [this] { events << "stop"; });
    }
    void advance(int ms)
    {
        // The clock moves first, so that the refresh picks the frame for the new position and not
        // for the one before.
        clock.advanceMs(ms);
        avatar.refreshFrames();
    }
    // The clip's length in whole milliseconds, rounded up.
    int clipMs() const { return int((avatar.player()->durationUSecs() + 999) / 1000); }
    // Speaks and waits for the speech to arrive and start.
    bool speak(const QString &text = "Nice to meet you.")
    {
        // The spy exists before the request is made, so the answer cannot slip past it. True means
        // only that a result was signalled: failed replies also give true, and callers must check
        // the events to know whether speech started.
        QSignalSpy arrived(avatar.proxy(), &QXAIProxy::tts_result_generated);
        avatar.QXSpeak(text);
        return arrived.wait(5000);
    }
};

} // namespace

// The teacher avatar against a scripted logic server, with its player on a
// manual clock: the events of an utterance in order, and the lips showing
// at every instant the frame its viseme list calls for.
class TestAIHuman : public QObject
{
    Q_OBJECT

private:
    ScriptedHttpServer m_server;
    QXClientConf m_conf;
    QByteArray m_mp3 = Mp3Fixture::toneMp3(22050, 1200);

    QByteArray ttsReply(const QByteArray &mp3, const QByteArray &visemeList = VisemeList,
                        int retCode = 0) const
    {
        QJsonObject reply{{"retCode", retCode},
                          {"mp3Data", QString::fromLatin1(mp3.toBase64())},
                          {"voiceId", "67bd7ea9f29298144bcc5d3725f560a6"},
                          {"sampleRate", 22050},
                          {"visemeList", QJsonDocument::fromJson(visemeList).array()},
                          {"ErrorMsg", "busy"}};
        // Text that is no array would parse to an empty one and hide the error under test, so it
        // is sent as a JSON string.
        if (!visemeList.startsWith('[')) {
            reply["visemeList"] = QString::fromUtf8(visemeList);
        }
        return QJsonDocument(reply).toJson(QJsonDocument::Compact);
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
        // Runs before each test and each data row, so a reply replaced by one row, or requests it
        // left on the server, do not reach the next.
        m_server.clearRequests();
        m_server.setReply(TtsPath, Reply::json(ttsReply(m_mp3)));
    }

    void speaksWithTheVoiceIdOfItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("voiceId");
        QTest::newRow("english") << "Nice to meet you."
                                 << "67bd7ea9f29298144bcc5d3725f560a6";
        QTest::newRow("utf-8") << "你好"
                               << "7eca689f0d3389d9dea66ae112e5cfd7";
    }

    void speaksWithTheVoiceIdOfItsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, voiceId);
        Rig rig;
        QVERIFY(rig.speak(text));
        // Longer than the 1200 ms tone with its encoder padding, so the first utterance is over
        // before the same text is spoken again.
        rig.advance(2000);
        QVERIFY(rig.speak(text));
        const auto sent = m_server.requests(TtsPath);
        QCOMPARE(sent.size(), 2);
        // Both requests must carry the same id, which shows that it depends on the text and not on
        // the number of the request.
        for (const auto &request : sent) {
            const QJsonObject body = request.json();
            QCOMPARE(body.value("voiceId").toString(), voiceId);
            QCOMPARE(body.value("speakerId").toString(), QString("1"));
            QCOMPARE(body.value("data").toString(), text);
        }
    }

    void oneUtterance()
    {
        Rig rig;
        QVERIFY(rig.avatar.emotion()->isVisible());
        QVERIFY(!rig.avatar.lips()->isVisible());
        QVERIFY(rig.speak());
        QCOMPARE(rig.events, QStringList{"start"});
        QVERIFY(rig.avatar.isSpeaking());
        QVERIFY(!rig.avatar.emotion()->isVisible());
        QVERIFY(rig.avatar.lips()->isVisible());
        const int duration = rig.clipMs();
        QVERIFY(duration >= 1200);

        // clipMs rounds up, so this is still inside the clip: a length of 1201.3 ms gives 1202,
        // and 1201 is before the end. The next millisecond reaches it.
        rig.advance(duration - 1);
        QCOMPARE(rig.events, QStringList{"start"});
        rig.advance(1);
        QCOMPARE(rig.events, (QStringList{"start", "end"}));
        QVERIFY(!rig.avatar.isSpeaking());
        QVERIFY(rig.avatar.emotion()->isVisible());
        QVERIFY(!rig.avatar.lips()->isVisible());
        // Once the voice has ended the lips are hidden, and their frame is back at rest, ready for
        // the next utterance.
        QCOMPARE(rig.avatar.currentFrameId(), QString("0_1"));
    }

    // The steps fall differently around the frame changes: 10 ms lands exactly on 50 and 100,
    // while 45 ms jumps from 45 to 90 and must still show the right frame, not merely the next
    // one.
    void lipsFollowThePlayPosition_data()
    {
        QTest::addColumn<int>("stepMs");
        QTest::newRow("every 10 ms") << 10;
        QTest::newRow("every 16 ms (60 Hz display)") << 16;
        QTest::newRow("uneven 7 ms") << 7;
        QTest::newRow("slow display, 45 ms") << 45;
    }

    void lipsFollowThePlayPosition()
    {
        QFETCH(int, stepMs);
        Rig rig;
        QVERIFY(rig.speak());
        QCOMPARE(rig.avatar.currentFrameId(), QString("21_1"));
        const qint64 duration = rig.avatar.player()->durationMs();
        // The clip outlasts the lip animation: it loops until the voice ends.
        for (qint64 at = stepMs; at < duration; at += stepMs) {
            rig.advance(stepMs);
            const qint64 played = rig.avatar.player()->positionMs();
            // The position must equal the sum of the steps exactly, so no rounding may build up
            // over the clip.
            QCOMPARE(played, at);
            // Past 500 ms the list begins again. With steps of 16 ms, 512 is 12 ms into the second
            // round and shows 21_1.
            QVERIFY2(rig.avatar.currentFrameId() == expectedFrameAt(played),
                     qPrintable(QString("at %1 ms: %2, expected %3")
                                    .arg(played)
                                    .arg(rig.avatar.currentFrameId(), expectedFrameAt(played))));
        }
    }

    void realSpeechOfOurVoice_data()
    {
        QTest::addColumn<int>("atMs");
        QTest::addColumn<QString>("frameId");
        // "Nice to meet you." as the stand-in server's teacher voice says it,
        // its viseme list worked out by hand: n (19) 110 ms, aI (11) 138 ms,
        // s (15) 117 ms, t (19) 45, schwa (1) 75, m (21) 116, i: (6) 192,
        // t (19) 51, j (6) 70, u: (7) 93, silence 140.
        const QList<QPair<int, QString>> spans = {
            {27, "19_1"},  {82, "19_3"},  {144, "11_1"}, {213, "11_3"}, {277, "15_1"},
            {335, "15_3"}, {387, "19_1"}, {447, "1_1"},  {514, "21_1"}, {572, "21_3"},
            {633, "6_1"},  {697, "6_3"},  {761, "6_5"},  {818, "19_1"}, {879, "6_1"},
            {960, "7_1"},  {1042, "0_1"}, {1112, "0_3"},
        };
        // The instants lie about midway through their frames: the 110 ms of n are two frames of
        // 55, looked at after 27 and 82 ms. A small rounding at a frame's edge therefore does not
        // matter. Each instant is a row of its own, so a failure names its time.
        for (const auto &[at, frame] : spans) {
            QTest::newRow(qPrintable(QString("%1 ms").arg(at))) << at << frame;
        }
    }

    void realSpeechOfOurVoice()
    {
        QFETCH(int, atMs);
        QFETCH(QString, frameId);
        QFile mp3(QFINDTESTDATA("data/nice_to_meet_you.mp3"));
        QFile visemes(QFINDTESTDATA("data/nice_to_meet_you.visemes.json"));
        QVERIFY(mp3.open(QIODevice::ReadOnly) && visemes.open(QIODevice::ReadOnly));
        m_server.setReply(TtsPath, Reply::json(ttsReply(mp3.readAll(), visemes.readAll())));
        Rig rig;
        QVERIFY(rig.speak());
        // The voice and its viseme list are equally long: the lips end with it.
        QCOMPARE(rig.avatar.player()->durationMs(), 1147);
        // The eleven durations in the table above add up to 1147, the same as the decoded clip, so
        // the animation does not loop here.
        QCOMPARE(rig.avatar.lips()->animation().durationMs(), 1147.0);
        rig.advance(atMs);
        QCOMPARE(rig.avatar.currentFrameId(), frameId);
    }

    void stopSpeak()
    {
        Rig rig;
        QVERIFY(rig.speak());
        rig.advance(300);
        rig.avatar.stopSpeak();
        QCOMPARE(rig.events, (QStringList{"start", "stop"}));
        QVERIFY(!rig.avatar.isSpeaking());
        // The layers stay as they were; the mouth is at rest.
        QVERIFY(rig.avatar.lips()->isVisible());
        // At 300 ms the list calls for 2_3, so the resting frame shows that the stop itself reset
        // the mouth.
        QCOMPARE(rig.avatar.currentFrameId(), QString("0_1"));
        // Runs far beyond the length of the clip: a stopped utterance must not report an end
        // later.
        rig.advance(3000);
        QCOMPARE(rig.events, (QStringList{"start", "stop"}));
    }

    void repeatStartsOver()
    {
        Rig rig;
        QVERIFY(rig.speak());
        rig.advance(330);
        // 330 ms lies between 304 and 356 in the expected frames. Repeating from the middle makes
        // a restart easy to tell from playing on.
        QCOMPARE(rig.avatar.currentFrameId(), QString("2_5"));
        rig.avatar.repeat();
        // The run cut off by the repeat reports neither end nor stop, just the new start.
        QCOMPARE(rig.events, (QStringList{"start", "start"}));
        QCOMPARE(rig.avatar.player()->positionMs(), 0);
        QCOMPARE(rig.avatar.currentFrameId(), QString("21_1"));
        rig.advance(110);
        QCOMPARE(rig.avatar.currentFrameId(), QString("1_2"));
        // The clip is already 110 ms in, so a whole clip length passes its end, which must be
        // reported once for both runs.
        rig.advance(rig.clipMs());
        QCOMPARE(rig.events, (QStringList{"start", "start", "end"}));

        // Again after the end: the lips move again.
        rig.avatar.repeat();
        QCOMPARE(rig.events.last(), QString("start"));
        QVERIFY(rig.avatar.lips()->isVisible());
        QVERIFY(!rig.avatar.emotion()->isVisible());
        rig.advance(60);
        QCOMPARE(rig.avatar.currentFrameId(), QString("21_3"));
    }

    void repeatBeforeAnySpeech()
    {
        Rig rig;
        // With no clip received yet there is nothing to start over, so no event may come and the
        // avatar must not count as speaking.
        rig.avatar.repeat();
        QVERIFY(rig.events.isEmpty());
        QVERIFY(!rig.avatar.isSpeaking());
    }

    void aNewUtteranceReplacesThePlayingOne()
    {
        Rig rig;
        QVERIFY(rig.speak());
        rig.advance(400);
        // The second reply has its own short clip and a list with one viseme, so a frame left from
        // the first list would be noticed.
        m_server.setReply(TtsPath,
                          Reply::json(ttsReply(Mp3Fixture::toneMp3(22050, 300), R"([["7",100]])")));
        QVERIFY(rig.speak("Next."));
        QCOMPARE(rig.events, (QStringList{"start", "start"}));
        QCOMPARE(rig.avatar.currentFrameId(), QString("7_1"));
        rig.advance(rig.clipMs());
        QCOMPARE(rig.events, (QStringList{"start", "start", "end"}));
        // The first clip had over 800 ms left when it was replaced. This passes that time, so an
        // end of its own would appear as a fourth event.
        rig.advance(2000);
        QCOMPARE(rig.events.size(), 3);
    }

    void nothingHappensWithoutSpeech_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("server failure") << Reply::json(ttsReply(m_mp3, VisemeList, 5))
                                        << "##server failed to handle tts request,error: busy";
        QTest::newRow("not json") << Reply::text("oops")
                                  << "##unexcepted response in tts request:oops";
        // No particular log message is demanded for a dropped connection, which the blank message
        // stands for in the test below.
        QTest::newRow("transfer failure") << Reply::drop() << QString();
        QTest::newRow("not an mp3") << Reply::json(ttsReply(QByteArray(3000, 'x')))
                                    << "clip not played: the clip holds no MP3 audio";
        QTest::newRow("truncated mp3") << Reply::json(ttsReply(m_mp3.left(m_mp3.size() / 2 + 40)))
                                       << "clip not played: the MP3 clip is truncated";
    }

    void nothingHappensWithoutSpeech()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, message);
        m_server.setReply(TtsPath, reply);
        Rig rig;
        if (!message.isEmpty()) {
            // The player's refusals begin with "clip" and are warnings, while errors in the
            // server's reply are critical. ignoreMessage matches type as well as text, so the
            // right one has to be chosen.
            QTest::ignoreMessage(message.startsWith("clip") ? QtWarningMsg : QtCriticalMsg,
                                 message.toUtf8().constData());
        }
        // The result signal comes for failed requests too, so this waits until the reply has been
        // handled. Only then do the checks for silence mean anything.
        QVERIFY(rig.speak());
        rig.advance(2000);
        QVERIFY(rig.events.isEmpty());
        QVERIFY(!rig.avatar.isSpeaking());
        // The layers must look as they did before the request: a failure may not leave the lips
        // showing in place of the resting face.
        QVERIFY(rig.avatar.emotion()->isVisible());
        QVERIFY(!rig.avatar.lips()->isVisible());
    }

    void aBrokenVisemeListStillSpeaks_data()
    {
        QTest::addColumn<QByteArray>("visemeList");
        QTest::addColumn<int>("errors");
        QTest::newRow("not an array") << QByteArray("garbage") << 1;
        // One error for each entry: a duration of zero, a missing duration, and a number where the
        // id should be a string.
        QTest::newRow("only bad entries") << QByteArray(R"([["1",0],["2"],[3,40]])") << 3;
    }

    void aBrokenVisemeListStillSpeaks()
    {
        QFETCH(QByteArray, visemeList);
        QFETCH(int, errors);
        m_server.setReply(TtsPath, Reply::json(ttsReply(m_mp3, visemeList)));
        Rig rig;
        // Each call covers a single message, so it is repeated once per bad entry. Too few
        // messages would fail the test as well.
        for (int i = 0; i < errors; ++i) {
            QTest::ignoreMessage(QtCriticalMsg, "##visemeList format error");
        }
        QVERIFY(rig.speak());
        QCOMPARE(rig.events, QStringList{"start"});
        // No animation without frames: the mouth rests while the voice plays.
        for (int i = 0; i < 20; ++i) {
            // Twenty steps of 50 ms make 1000 ms, which stays inside the clip of at least 1200 ms,
            // so the voice is still playing at each check.
            rig.advance(50);
            QCOMPARE(rig.avatar.currentFrameId(), QString("0_1"));
        }
        rig.advance(rig.clipMs());
        QCOMPARE(rig.events, (QStringList{"start", "end"}));
    }

    // A line asked for while the previous one is being synthesised waits
    // for the channel (the newest waiting line replaces an older one); a
    // screen that leaves drops what waits and, unless it keeps its farewell,
    // what is outstanding.
    void aRequestMadeWhileBusyWaitsForItsChannel_data()
    {
        QTest::addColumn<QStringList>("whileBusy");
        QTest::addColumn<QString>("drop"); // "", "all" or "keepSpeech"
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("starts");
        QTest::newRow("one waits") << QStringList{"Two."} << "" << QStringList{"One.", "Two."} << 2;
        QTest::newRow("only the newest waits")
            << QStringList{"Two.", "Three."} << "" << QStringList{"One.", "Three."} << 2;
        QTest::newRow("left: nothing sent, nothing played")
            << QStringList{"Two."} << "all" << QStringList{"One."} << 0;
        QTest::newRow("left keeping its farewell")
            << QStringList{"Two."} << "keepSpeech" << QStringList{"One."} << 1;
    }

    void aRequestMadeWhileBusyWaitsForItsChannel()
    {
        QFETCH(QStringList, whileBusy);
        QFETCH(QString, drop);
        QFETCH(QStringList, sent);
        QFETCH(int, starts);

        // The server keeps the request open without answering, which holds the speech channel busy
        // for as long as the test needs.
        m_server.setReply(TtsPath, Reply::hold());
        Rig rig;
        QSignalSpy arrived(rig.avatar.proxy(), &QXAIProxy::tts_result_generated);
        rig.avatar.QXSpeak("One.");
        // The first line must have reached the server before more are asked for, or the later ones
        // would not be waiting behind it.
        QTRY_COMPARE(m_server.heldCount(), 1);
        for (const QString &text : whileBusy) {
            rig.avatar.QXSpeak(text); // neither refused nor logged as a failure
        }
        QVERIFY(rig.avatar.proxy()->hasPending("tts"));
        if (!drop.isEmpty()) {
            rig.avatar.dropRequests(drop == "keepSpeech");
            // Nothing counts as pending after either kind of drop, even when the farewell's
            // request is still open and will be played.
            QVERIFY(!rig.avatar.proxy()->hasPending("tts"));
        }
        if (drop == "all") {
            // The outstanding request is given up: its connection closes.
            QTRY_COMPARE(m_server.heldCount(), 0);
        }
        // The normal reply is set before the held request is released. Its answer frees the
        // channel, and the waiting line sent next must not be held as well.
        m_server.setReply(TtsPath, Reply::json(ttsReply(m_mp3)));
        m_server.releaseHeld(Reply::json(ttsReply(m_mp3)));
        if (starts > 0) {
            QTRY_COMPARE(arrived.size(), starts);
        }
        // Time for anything else that would come.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(TtsPath), int(sent.size()), 5000);
        // The comparison above returns as soon as the count fits, so a surplus request or a late
        // result would only show after this pause.
        QTest::qWait(100);
        QStringList texts;
        for (const auto &request : m_server.requests(TtsPath)) {
            texts << request.json().value("data").toString();
        }
        QCOMPARE(texts, sent);
        // The number of results matches the number of starts, so an abandoned request must not
        // signal a result either.
        QCOMPARE(arrived.size(), starts);
        QCOMPARE(rig.events.count("start"), starts);
    }

    void aScoreRefusedOtherwiseIsReported()
    {
        QXAIHuman avatar;
        QXClientConf::instance()->setQXLogicServerUrl("");
        QTest::ignoreMessage(QtCriticalMsg, "An error occurred in the doEval HTTP request.");
        QVERIFY(avatar.QXScore(QByteArray(320, '\0'), "Hi.", "v") != 0);
        // The configuration object is shared, so the server's address is put back for the tests
        // that follow.
        QXClientConf::instance()->setQXLogicServerUrl(m_server.baseUrl().toString());
    }

    void scoresRelayTheEvaluation_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("total");
        QTest::newRow("success")
            << QByteArray("{\"retCode\":0,\"voiceId\":\"s#1#9\",\"evalResult\":{\"total\":91}}")
            << 0 << 91;
        QTest::newRow("failure")
            << QByteArray(
                   "{\"retCode\":3,\"voiceId\":\"s#1#9\",\"evalResult\":null,\"ErrorMsg\":\"x\"}")
            << 3 << 0;
    }

    void scoresRelayTheEvaluation()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, code);
        QFETCH(int, total);
        m_server.setReply(EvalPath, Reply::json(reply));
        Rig rig;
        QSignalSpy relayed(&rig.avatar, &QXAIHuman::aihuman_eval_result_generated);
        // The raw reply is logged as information and has to match byte for byte. A failing reply
        // adds the critical message expected below.
        QTest::ignoreMessage(QtInfoMsg, reply.constData());
        if (code != 0) {
            QTest::ignoreMessage(QtCriticalMsg, "##server failed to handle eval request,error: x");
        }
        rig.avatar.QXScore(QByteArray(640, '\1'), "Nice to meet you.", "s#1#9");
        QVERIFY(relayed.wait(5000));
        QCOMPARE(relayed.first().at(0).toInt(), code);
        // In the failing row evalResult is null, which turns into an empty object and so a total
        // of 0.
        QCOMPARE(relayed.first().at(1).toJsonValue().toObject().value("total").toInt(), total);
        // The failing reply carries an id as well, but the avatar must pass on an empty one
        // together with the error code.
        QCOMPARE(relayed.first().at(2).toString(), code == 0 ? QString("s#1#9") : QString());
        const QJsonObject sent = m_server.requests(EvalPath).first().json();
        QCOMPARE(sent.value("text").toString(), QString("Nice to meet you."));
        // The audio travels as base64 inside the JSON, and decoding it must give back the same 640
        // bytes.
        QCOMPARE(QByteArray::fromBase64(sent.value("audioData").toString().toLatin1()),
                 QByteArray(640, '\1'));
    }

    void setPositionShiftsEveryLayer()
    {
        Rig rig;
        const QList<QXAvatarLayer *> layers{rig.avatar.body(), rig.avatar.emotion(),
                                            rig.avatar.eyes(), rig.avatar.lips()};
        QList<QPointF> before;
        for (const QXAvatarLayer *layer : layers) {
            before.append(layer->position());
        }
        // Despite its name the call moves the layers by an offset. Two calls add up: (10, -4) and
        // (5, 2) give (15, -2), which a call that set an absolute place would not.
        rig.avatar.setPosition(QPointF(10, -4));
        rig.avatar.setPosition(QPointF(5, 2));
        for (int i = 0; i < layers.size(); ++i) {
            QCOMPARE(layers.at(i)->position(), before.at(i) + QPointF(15, -2));
        }
        // The mouth sits in its box on the face, below the eyes.
        QVERIFY(rig.avatar.lips()->position().y() > rig.avatar.eyes()->position().y());
        // Lips and emotion share one place, since the two take turns: one is hidden while the
        // other shows.
        QCOMPARE(rig.avatar.lips()->position(), rig.avatar.emotion()->position());
    }

    void idleLayersAnimate()
    {
        Rig rig;
        QVERIFY(!rig.avatar.size().isEmpty());
        QVERIFY(rig.avatar.body()->source().isValid());
        QVERIFY(rig.avatar.eyes()->source().isValid());
        QVERIFY(rig.avatar.emotion()->source().isValid());
        QCOMPARE(rig.avatar.emotion()->animation(), QString("0"));

        // The eyes blink now and then, quickly, and are open most of the time.
        const QXSpriteAnimation blink = QXAvatarArt::load().eyesAnimations().value("blink");
        QHash<QUrl, int> shown;
        // Samples one round of the blink every 10 ms and counts how often each image appears,
        // which measures the share of time it is shown.
        for (int ms = 0; ms < blink.durationMs(); ms += 10) {
            ++shown[blink.imageAt(ms)];
        }
        QVERIFY2(shown.size() >= 3, "open, half-closed and closed eyes");
        const int steps = blink.durationMs() / 10;
        // The first frame is the open eye and must fill more than nine tenths of the samples: with
        // 400 of them, at least 361.
        QVERIFY(shown.value(blink.frames().first().image) > steps * 9 / 10);
        // Time beyond the end wraps round, so 5 ms into the second round shows the same image as 5
        // ms into the first.
        QCOMPARE(blink.imageAt(blink.durationMs() + 5), blink.imageAt(5));
    }
};

// Runs without a GUI application, so the avatar's layers are checked by their state and nothing is
// drawn on a screen.
QTEST_GUILESS_MAIN(TestAIHuman)
#include "tst_aihuman.moc"
