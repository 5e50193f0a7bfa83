/*
 * Runs the free talk screen against an HTTP server whose answers the tests script. init() builds a
 * new rig before each test row, open() puts a scene with a fixed time on the rig's router, and
 * answer() feeds one chunk of speech into its recorder. A test sets the replies first, then opens
 * the scene, waits for its requests and checks the conversation, history and ids that follow. Two
 * data tables supply the hostile replies: a bad first reply must lead home, while a bad later one
 * must leave the learner's turn open.
 */
#include "AlertPanel.h"
#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "DialogSceneActionPanel.h"
#include "FreeTalkScene.h"
#include "LoadState.h"
#include "PracticeRig.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "RecordPanel.h"
#include "ReplyText.h"
#include "RobotItem.h"
#include "TeacherItem.h"
#include "UserItem.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

using Reply = ScriptedHttpServer::Reply;
// QTest keeps table cells as QVariant, so addColumn and QFETCH of a Reply need the type registered
// with the meta-type system.
Q_DECLARE_METATYPE(Reply)

namespace {
const QByteArray FirstPath = "/logic/api/getFirstQAPair";
const QByteArray NextPath = "/logic/api/getNextQAPair";

// Builds a reply with one teacher line and one suggested answer. The key is "firstPair" for the
// opening request and "nextQA" for later ones. A negative score, the default, leaves evalResult
// out, as fits an opening reply with nothing to evaluate yet; a score of 0 still counts as an
// evaluation. The two texts differ in case and full stop so that a test can tell which one ends up
// in the history.
QByteArray exchangeReply(const char *key, const QString &teacher, const QString &answer,
                         double score = -1)
{
    QJsonObject reply{
        {"retCode", 0},
        {key, QJsonArray{QJsonArray{"Teacher", teacher}, QJsonArray{"Student", answer}}}};
    if (score >= 0) {
        reply.insert("evalResult", QJsonObject{{"total", score},
                                               {"pron", score},
                                               {"flu", score},
                                               {"text", "i like tea"},
                                               {"displayText", "I like tea."}});
    }
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}
} // namespace

// Free talk against a scripted server: the conversation turn by turn, the
// history and voice ids it sends, and every failure of its replies.
class TestFreeTalkScene : public QObject
{
    Q_OBJECT

    std::unique_ptr<PracticeRig> m_rig;

    // Opens a free talk as the router's current screen and starts it. Replies must be scripted
    // before the call, since start() leads to the first request. A scene that is left gets
    // deleted, so tests that leave it hold the result in a QPointer.
    FreeTalkScene *open()
    {
        m_rig->router->display(QStringLiteral("QxHome"));
        // The clock handed to the scene returns a constant, which makes the ids predictable: the
        // time part of each expected id below is 1700000000.
        auto *scene = new FreeTalkScene(m_rig->router.get(), [] { return PracticeRig::Now; });
        // The three players of the screen are silenced before start(), so the first line already
        // meets a silenced player.
        m_rig->silence(scene->practice()->avatar()->player());
        m_rig->silence(scene->practice()->robot()->player());
        m_rig->silence(scene->practice()->actionPanel()->echoPlayer());
        m_rig->router->appendScreen(scene);
        m_rig->router->display(scene->name());
        scene->start();
        return scene;
    }

    // Speaks one answer: opens the recorder, feeds it a chunk and confirms. It returns when
    // recording has ended, which may be before the server has replied, so callers wait for the
    // outcome themselves. A failed QTRY in here returns only from this helper; the calling test
    // goes on with the failure recorded.
    void answer(FreeTalkScene *scene)
    {
        ConversationPractice *practice = scene->practice();
        // The hint marks the learner's turn, so the helper waits for it before it touches the
        // record button.
        QTRY_VERIFY(practice->hint().has_value());
        practice->actionPanel()->recordReleased();
        QTRY_VERIFY(practice->actionPanel()->recordPanel()->isRecording());
        // The chunk is queued only once recording is on, and before confirm(), so that the clip
        // holds exactly this speech.
        m_rig->host.enqueueChunk(PracticeRig::speechChunk());
        practice->actionPanel()->recordPanel()->confirm();
        // The clip is handed on once the host's capture loop has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!practice->actionPanel()->recordPanel()->isRecording(), 10000);
    }

private slots:
    void init()
    {
        // QTest calls init() before each row of a data-driven test too, so request counts start at
        // zero and no scripted reply survives from the row before.
        m_rig = std::make_unique<PracticeRig>();
        QVERIFY(m_rig->start());
        m_rig->conf.setQXUserLevel(QStringLiteral("A2"));
    }

    void cleanup() { m_rig.reset(); }

    void conversationTurnByTurn()
    {
        m_rig->server.setReply(FirstPath, Reply::json(exchangeReply("firstPair", "Do you like tea?",
                                                                    "Yes, I like tea.")));
        m_rig->server.setReply(
            NextPath, Reply::json(exchangeReply("nextQA", "What kind of tea?", "Green tea.", 55)));
        FreeTalkScene *scene = open();
        ConversationPractice *practice = scene->practice();
        // Checked straight after start(), before the event loop has run, so the wait must begin in
        // the call itself and not with the first reply.
        QVERIFY(scene->isWaiting());

        QTRY_COMPARE(m_rig->server.requestCount(FirstPath), 1);
        const QJsonObject first = m_rig->server.requests(FirstPath).first().json();
        // The request id joins the user id and the start time with "#". It is also the prefix of
        // the voice ids checked below.
        QCOMPARE(first.value("requestId").toString(), QStringLiteral("13800138000#1700000000"));
        QCOMPARE(first.value("userLevel").toString(), QStringLiteral("A2"));

        QTRY_COMPARE(practice->conversation()->itemsOf<TeacherItem>().size(), 1);
        // After the request id come the index of the exchange, a time and a letter for the kind of
        // line: "#0#1700000000#T" is the teacher's line of the first exchange, and the suggested
        // answer ends in "#R".
        QCOMPARE(practice->conversation()->itemsOf<TeacherItem>().first()->voiceId(),
                 QStringLiteral("13800138000#1700000000#0#1700000000#T"));
        QTRY_VERIFY(!scene->isWaiting());
        // The suggested answer follows once the teacher's clip is over. The rig's clock is moved
        // 100 ms past the clip's length instead of waiting for it.
        m_rig->clock.advanceMs(PracticeRig::ClipMs + 100);
        QTRY_COMPARE(practice->conversation()->itemsOf<RobotItem>().size(), 1);
        QCOMPARE(practice->hint()->voiceId,
                 QStringLiteral("13800138000#1700000000#0#1700000000#R"));

        answer(scene);
        QTRY_COMPARE(m_rig->server.requestCount(NextPath), 1);
        const QJsonObject next = m_rig->server.requests(NextPath).first().json();
        // The recording goes out under the voice id of the suggested answer, which ties the
        // evaluation to the line the learner was asked to say.
        QCOMPARE(next.value("voiceId").toString(),
                 practice->conversation()->itemsOf<RobotItem>().first()->voiceId());
        // The history sent with the first answer holds the teacher's line alone: what the learner
        // said is known only from the evaluation in the reply.
        QCOMPARE(next.value("history").toArray(), QJsonArray{"Teacher:Do you like tea?"});
        // The audio travels as Base64 inside the JSON and must decode to the very bytes that were
        // recorded.
        QCOMPARE(QByteArray::fromBase64(next.value("audioData").toString().toLatin1()),
                 PracticeRig::speechChunk());

        // The answer's bubble (no "try again" badge in free talk), then the next line.
        QTRY_COMPARE(practice->conversation()->itemsOf<UserItem>().size(), 1);
        // The score of 55 is what makes this check count: a low score still leaves the bubble
        // without a badge.
        QCOMPARE(practice->conversation()->itemsOf<UserItem>().first()->badge(),
                 UserItem::Badge::None);
        // No waiting from here on: when the bubble is there, the index, the history and the next
        // teacher line must already be in place, as one reply brings them together.
        QCOMPARE(scene->pairIndex(), 1);
        QCOMPARE(scene->history(), (QStringList{"Teacher:Do you like tea?", "Student:i like tea",
                                                "Teacher:What kind of tea?"}));
        // The second exchange has index 1, so its teacher line gets "#1#" where the first had
        // "#0#".
        QCOMPARE(practice->conversation()->itemsOf<TeacherItem>().last()->voiceId(),
                 QStringLiteral("13800138000#1700000000#1#1700000000#T"));
        QVERIFY(!practice->actionPanel()->isWaiting());
    }

    // A bubble whose recording was let go (a long talk) plays it again from
    // the server, which keeps every scored recording.
    void aRecordingLetGoIsFetchedFromTheServer()
    {
        m_rig->server.setReply(FirstPath, Reply::json(exchangeReply("firstPair", "Do you like tea?",
                                                                    "Yes, I like tea.")));
        m_rig->server.setReply(
            NextPath, Reply::json(exchangeReply("nextQA", "What kind of tea?", "Green tea.", 85)));
        FreeTalkScene *scene = open();
        ConversationPractice *practice = scene->practice();
        QTRY_VERIFY(!scene->isWaiting());
        m_rig->clock.advanceMs(PracticeRig::ClipMs + 100);
        answer(scene);
        QTRY_COMPARE(practice->conversation()->itemsOf<UserItem>().size(), 1);
        UserItem *bubble = practice->conversation()->itemsOf<UserItem>().first();
        // Drops the local copy under the bubble's voice id, so pressing play has nothing left to
        // play from memory.
        practice->removeRecording(bubble->voiceId());

        const QByteArray stored = PracticeRig::speechChunk();
        // Set only now, after the bubble exists, because the reply must carry the voice id of that
        // bubble.
        m_rig->server.setReply(
            "/logic/content/getAudioData",
            Reply::json(
                QJsonDocument(QJsonObject{{"retCode", 0},
                                          {"voiceId", bubble->voiceId()},
                                          {"audioData", QString::fromLatin1(stored.toBase64())}})
                    .toJson(QJsonDocument::Compact)));
        QXAudioPlayer *echo = practice->actionPanel()->echoPlayer();
        bubble->pressPlay();
        // One press makes one request, and it must name both the recording and its user.
        QTRY_COMPARE(m_rig->server.requestCount("/logic/content/getAudioData"), 1);
        const QJsonObject asked =
            m_rig->server.requests("/logic/content/getAudioData").first().json();
        QCOMPARE(asked.value("voiceId").toString(), bubble->voiceId());
        QCOMPARE(asked.value("userId").toString(), QStringLiteral("13800138000"));
        QTRY_VERIFY(echo->isPlaying());
    }

    // Hostile first replies, one row per kind, and what the learner sees:
    // home with that banner, or the conversation started with that line.
    void hostileFirstReplies_data()
    {
        // Each row fills either the banner or the first line. An empty banner tells the test to
        // expect a started conversation.
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("firstLine");
        const QString broken = LoadState::BrokenReplyText;
        // Wraps a value as firstPair in an otherwise good reply, so that in these rows the pair
        // alone is at fault.
        const auto first = [](const QJsonValue &pair) {
            return Reply::json(QJsonDocument(QJsonObject{{"retCode", 0}, {"firstPair", pair}})
                                   .toJson(QJsonDocument::Compact));
        };
        QTest::newRow("three elements")
            << Reply::json(R"({"retCode":0,"firstPair":[["T","a"],["S","b"],["T","c"]]})") << broken
            << QString();
        QTest::newRow("not json") << Reply::text("busy") << broken << QString();
        // A missing retCode is not taken for 0: the reply counts as broken, not as a success with
        // an empty pair.
        QTest::newRow("no retCode") << Reply::json(R"({"firstPair":[]})") << broken << QString();
        // Only the server's own failure reads as busy.
        QTest::newRow("server error")
            << Reply::json(R"({"retCode":1})") << LoadState::ServerBusyText << QString();
        QTest::newRow("transfer failed")
            << Reply::drop() << LoadState::NetworkFailedText << QString();
        QTest::newRow("firstPair null") << first(QJsonValue::Null) << broken << QString();
        QTest::newRow("lines as numbers")
            << first(QJsonArray{QJsonArray{1, 2}, QJsonArray{3, 4}}) << broken << QString();
        // A teacher line of nothing but spaces counts as empty, and without a teacher line there
        // is no conversation to start.
        QTest::newRow("teacher line empty")
            << first(QJsonArray{QJsonArray{"T", "  "}, QJsonArray{"S", "b"}}) << broken
            << QString();
        // Every pair in this list is well formed by itself; the reply is refused because an
        // exchange has exactly two.
        QJsonArray many;
        for (int i = 0; i < 100000; ++i) {
            many.append(QJsonArray{"T", QStringLiteral("Line %1.").arg(i)});
        }
        QTest::newRow("100 000 pairs") << first(many) << broken << QString();
        // The text "0" is accepted as the number 0, so this reply starts the conversation.
        QTest::newRow("retCode as digits")
            << Reply::json(R"({"retCode":"0","firstPair":[["T","Hello!"],["S","Hi."]]})")
            << QString() << "Hello!";
        // The line is cut, not refused: the learner sees MaxLineChars letters followed by one
        // ellipsis character, U+2026.
        QTest::newRow("a 10 MB line")
            << first(QJsonArray{QJsonArray{"T", QString(10 * 1024 * 1024, QLatin1Char('a'))},
                                QJsonArray{"S", "Hi."}})
            << QString() << QString(ReplyText::MaxLineChars, QLatin1Char('a')) + QChar(0x2026);
        QTest::newRow("NUL, lone surrogate, override")
            << Reply::json(R"({"retCode":0,"firstPair":[["T","Go\u0000od\ud800 \u202Eday"],)"
                           R"(["S","Hi."]]})")
            << QString() << "Good day";
    }

    void hostileFirstReplies()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, banner);
        QFETCH(QString, firstLine);
        m_rig->server.setReply(FirstPath, reply);
        QElapsedTimer clock;
        clock.start();
        // A refused first reply deletes the scene while the test still runs. The QPointer turns
        // null then, where a raw pointer would dangle.
        QPointer<FreeTalkScene> scene = open();
        if (banner.isEmpty()) {
            QTRY_COMPARE(scene->practice()->conversation()->itemsOf<TeacherItem>().size(), 1);
            QCOMPARE(
                scene->practice()->conversation()->itemsOf<TeacherItem>().first()->englishText(),
                firstLine);
            QTRY_VERIFY(!scene->isWaiting());
        } else {
            QTRY_COMPARE(m_rig->router->currentDisplayName(), QStringLiteral("QxHome"));
            QVERIFY(m_rig->router->alertPanel()->isVisible());
            QCOMPARE(m_rig->router->alertPanel()->errorText(), banner);
            // Waited for, since the scene may be deleted only after the router has already gone
            // home.
            QTRY_VERIFY(scene.isNull());
        }
        // Nothing of it freezes the app (a generous bound: the speed itself is
        // bench_lists' to measure).
        QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    }

    // Hostile replies to an answer: the learner may say it again, told why,
    // and nothing false is shown; or the score and the next line come.
    void hostileNextReplies_data()
    {
        // The pron column is read only in rows without a banner; the -1 elsewhere is a filler.
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("nextLine");
        QTest::addColumn<int>("pron"); // the bubble's pronunciation score
        const QString broken = FreeTalkScene::BrokenAgainText;
        // A bare member without the braces of an object, spliced into the replies below so that
        // their scores are the only fault.
        const QByteArray pair = R"("nextQA":[["Teacher","Bye."],["Student","Bye!"]])";
        QTest::newRow("no evaluation")
            << Reply::json(R"({"retCode":0,"nextQA":[["Teacher","Bye."]],"evalResult":{}})")
            << broken << QString() << -1;
        // A gateway's error page (a dropped connection is sent again by the
        // network stack).
        QTest::newRow("transfer failed") << Reply::text("<html>503</html>", 503)
                                         << FreeTalkScene::NetworkAgainText << QString() << -1;
        QTest::newRow("server error")
            << Reply::json(R"({"retCode":3})") << FreeTalkScene::BusyAgainText << QString() << -1;
        QTest::newRow("not json") << Reply::text("<html>") << broken << QString() << -1;
        QTest::newRow("scores as words")
            << Reply::json("{\"retCode\":0," + pair +
                           R"(,"evalResult":{"total":"good","pron":"x","flu":"y"}})")
            << broken << QString() << -1;
        QTest::newRow("scores null")
            << Reply::json("{\"retCode\":0," + pair +
                           R"(,"evalResult":{"total":null,"pron":null,"flu":null}})")
            << broken << QString() << -1;
        // Numbers written as text are accepted, as with retCode: "90" must reach the bubble as 90.
        QTest::newRow("scores as digits")
            << Reply::json("{\"retCode\":0," + pair +
                           R"(,"evalResult":{"total":"91","pron":"90","flu":"92","text":"bye"}})")
            << QString() << "Bye." << 90;
        // The scores are good here but the next exchange is not. The reply is refused as a whole,
        // so no bubble shows even the usable score.
        QTest::newRow("nextQA a text")
            << Reply::json(
                   R"({"retCode":0,"nextQA":"Bye.","evalResult":{"total":80,"pron":80,"flu":80}})")
            << broken << QString() << -1;
    }

    void hostileNextReplies()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, banner);
        QFETCH(QString, nextLine);
        QFETCH(int, pron);
        m_rig->server.setReply(FirstPath, Reply::json(exchangeReply("firstPair", "Hello!", "Hi.")));
        m_rig->server.setReply(NextPath, reply);
        FreeTalkScene *scene = open();
        QTRY_VERIFY(!scene->isWaiting());
        // The robot is pressed where the tests above advance the clock; answer() waits for the
        // hint in any case.
        scene->practice()->robot()->press();
        answer(scene);
        QTRY_COMPARE(m_rig->server.requestCount(NextPath), 1);
        // The panel stops waiting for good and bad replies alike, so the bubbles are read only
        // after the reply has been dealt with.
        QTRY_VERIFY(!scene->practice()->actionPanel()->isWaiting());
        const auto bubbles = scene->practice()->conversation()->itemsOf<UserItem>();
        if (banner.isEmpty()) {
            QTRY_COMPARE(scene->practice()->conversation()->itemsOf<TeacherItem>().size(), 2);
            QCOMPARE(
                scene->practice()->conversation()->itemsOf<TeacherItem>().last()->englishText(),
                nextLine);
            QCOMPARE(bubbles.size(), 1);
            QCOMPARE(bubbles.first()->getPronScore(), pron);
            return;
        }
        // No bubble with a made-up score; the learner's turn again.
        QCOMPARE(bubbles.size(), 0);
        QVERIFY(m_rig->router->alertPanel()->isVisible());
        QCOMPARE(m_rig->router->alertPanel()->errorText(), banner);
        // Only the teacher's first line is left: a failed answer adds nothing, so the next attempt
        // sends the same history.
        QCOMPARE(scene->history().size(), 1);
        // The hint must outlive the failure, because it is what opens the learner's turn for
        // another recording.
        QVERIFY(scene->practice()->hint().has_value());
    }

    void leavingRemovesTheScreen()
    {
        m_rig->server.setReply(FirstPath, Reply::json(exchangeReply("firstPair", "Hello!", "Hi.")));
        QPointer<FreeTalkScene> scene = open();
        QTRY_VERIFY(!scene->isWaiting());
        scene->pressBack();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("QxHome"));
        QTRY_VERIFY(scene.isNull());
        // A new free talk is a new conversation.
        FreeTalkScene *again = open();
        // Read before the event loop can deliver the new scene's first reply, so an entry here
        // could only stem from the conversation that was left.
        QVERIFY(again->history().isEmpty());
    }
};

// The scenes need a GUI application, which QTEST_MAIN creates. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFreeTalkScene)
#include "tst_freetalkscene.moc"
