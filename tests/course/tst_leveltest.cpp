/*
 * Drives the level test screen the way a learner would: it calls the release methods of the views,
 * then checks what reached a scripted HTTP server and what the screens hold. Every test function
 * and data row gets its own CourseRig (server, router, configuration) from init() and gives it up
 * in cleanup(). The static builders shape the server's replies; openTest() sets the first one
 * before the screen opens, and answer() then moves the test on by one request. Requests, replies
 * and the removal of screens go through the event loop, so their effects are awaited with the QTRY
 * macros, while fixed waits serve where nothing should happen.
 */
#include "AudioPanel.h"
#include "CourseHome.h"
#include "CourseRig.h"
#include "EnglishLevelResult.h"
#include "GramarItem.h"
#include "ListenItem.h"
#include "QXAIHuman.h"
#include "QXAIProxy.h"
#include "QXAudioPlayer.h"
#include "QXLevelTest.h"
#include "QXProgressBar.h"
#include "ReadAfterItem.h"
#include "RecordPanel.h"
#include "SceneNodeModel.h"
#include "TransItem.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedHttpServer::Reply;
// Lets a Reply travel in the QVariant behind QTest::addColumn and QFETCH; without it the tables
// with a reply column do not compile. It has to stand at global scope, outside the class.
Q_DECLARE_METATYPE(ScriptedHttpServer::Reply)

// The level test against a scripted server: a walk through the four kinds of
// item to a level that becomes the learner's, progress, malformed replies,
// late scores and leaving early.
class TestLevelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CourseRig> m_rig;

    // Builds the fields common to all kinds of item. The id follows from seq, so seq 0 gives "q0",
    // which the walk expects back in the answer record.
    static QJsonObject item(int type, int seq, const QJsonObject &more = {})
    {
        QJsonObject object{{"type", type}, {"seq", seq}, {"id", QStringLiteral("q%1").arg(seq)}};
        for (auto it = more.begin(); it != more.end(); ++it) {
            // insert() replaces the value of a key already there, so an entry in more wins over
            // the default type, seq or id.
            object.insert(it.key(), it.value());
        }
        return object;
    }
    // One body serves the three kinds with options: types 1 and 2 are used through their question,
    // type 4 through text, the sentence that is played. The answer is a letter, while
    // releaseOption() takes an index from 0, so "B" is option 1.
    static QJsonObject choice(int type, int seq, const QString &answer)
    {
        return item(type, seq,
                    {{"question", "I ___ a student."},
                     {"text", "This is a red apple."},
                     {"options", QJsonArray{"A. am", "B. is", "C. are", "D. be"}},
                     {"answer", answer}});
    }
    // The text mixes punctuation and Chinese on purpose: the walk expects it to come out as "Hello
    // my name is Tom. ", without the comma and the Chinese half but with the full stop and the
    // space after it.
    static QJsonObject reading(int seq)
    {
        return item(3, seq, {{"text", "Hello, my name is Tom. 你好，我叫汤姆。"}});
    }
    // The reply to the opening request is the one that carries the test id and the total. Later
    // replies leave both out, so the screen has to keep them: the id goes back with each answer
    // and the total feeds the progress bar.
    static Reply first(const QJsonObject &testItem, int total)
    {
        return Reply::json(CourseRig::json(
            {{"retCode", 0}, {"testItem", testItem}, {"testId", "t-1"}, {"totalNum", total}}));
    }
    // The key is "nextitem", all in lower case. The malformed replies include one spelled
    // "nextItem", which must not be taken for an item.
    static Reply next(const QJsonObject &nextItem)
    {
        return Reply::json(
            CourseRig::json({{"retCode", 0}, {"isFinish", false}, {"nextitem", nextItem}}));
    }
    static Reply finished(const QString &level)
    {
        return Reply::json(
            CourseRig::json({{"retCode", 0}, {"isFinish", true}, {"testResult", level}}));
    }

    // The reply is set before open(), because opening the screen already asks for the first item.
    // Returns null if the screen could not be opened; the two players are silenced only when there
    // is a screen.
    QXLevelTest *openTest(const Reply &firstReply, const QString &back = QString())
    {
        m_rig->server.setReply(CourseRig::FirstPath, firstReply);
        QXLevelTest *test = QXLevelTest::open(m_rig->router.get(), back);
        if (test) {
            m_rig->silence(test->avatar()->player());
            m_rig->silence(test->readAfterItem()->echoPlayer());
        }
        return test;
    }

    // Sends the current answer and returns it as the server got it.
    QJsonObject answer(QXLevelTest *test, const Reply &reply)
    {
        // The count is taken before the button is released, so that a request from an earlier
        // answer does not end the wait. The reply is queued first too, ready for the moment the
        // request comes in.
        const int before = m_rig->server.requestCount(CourseRig::NextPath);
        m_rig->server.enqueueReply(CourseRig::NextPath, reply);
        test->releaseNext();
        if (!QTest::qWaitFor(
                [&] { return m_rig->server.requestCount(CourseRig::NextPath) > before; }, 10000)) {
            // An empty object after ten seconds without a request makes the caller's comparisons
            // of the sent fields fail, rather than reading a request that does not exist.
            return {};
        }
        // The request has arrived here, but its reply may not have been handled yet. Callers
        // therefore wait for the new type, voice id or screen before they check anything that
        // depends on the reply.
        const QJsonObject body = m_rig->server.requests(CourseRig::NextPath).last().json();
        return body;
    }

    // Makes one whole recording: open the recorder, feed it a chunk of speech, confirm. A QTRY
    // macro that fails here records the failure but returns only from this helper, so the calling
    // test still runs on.
    void record(ReadAfterItem *view)
    {
        view->audioPanel()->recordReleased();
        QTRY_VERIFY(view->recordPanel()->isRecording());
        m_rig->host.enqueueChunk(PracticeRig::speechChunk());
        view->recordPanel()->confirm();
        // The clip is handed on once the host's capture loop has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!view->recordPanel()->isRecording(), 10000);
    }

    // Lists the texts sent for speech synthesis since the rig was started, in the order of the
    // requests. Tests look for a text in it instead of comparing the whole list, as other prompts
    // may be spoken in between.
    QStringList spokenTexts() const
    {
        QStringList texts;
        for (const auto &request : m_rig->server.requests(PracticeRig::TtsPath)) {
            texts.append(request.json().value("data").toString());
        }
        return texts;
    }

private slots:
    // Runs before each test function and each data row; if the QVERIFY fails, Qt Test skips that
    // test. The replies set here are the defaults, and a test that needs another one sets or
    // queues it afterwards. The speed set last is expected again in the store request.
    void init()
    {
        m_rig = std::make_unique<CourseRig>();
        QVERIFY(m_rig->start());
        m_rig->server.setReply(CourseRig::ListPath, CourseRig::list({}));
        m_rig->server.setReply(CourseRig::RecommendPath, CourseRig::recommend(QJsonValue::Null));
        m_rig->server.setReply(CourseRig::StorePath, Reply::json(R"({"retCode":0})"));
        m_rig->conf.setQXUserSpeed("慢速");
    }

    void cleanup() { m_rig.reset(); }

    // Follows one test of four items, seq 0 to 3, through every kind in turn. Each step needs the
    // state left by the one before, so the order of the blocks cannot be changed.
    void walkThroughEveryKindToALevel()
    {
        m_rig->router->display("CourseHome");
        QXLevelTest *test = openTest(first(choice(1, 0, "B"), 4));
        QVERIFY(test);
        QCOMPARE(m_rig->router->currentDisplayName(), QXLevelTest::SceneName);
        QTRY_COMPARE(m_rig->server.requestCount(CourseRig::FirstPath), 1);
        QCOMPARE(m_rig->server.requests(CourseRig::FirstPath).value(0).json(),
                 (QJsonObject{{"userId", "13800138000"}}));
        QTRY_COMPARE(test->currentType(), 1);
        // seq counts from 0 and the bar from 1: seq 0 of 4 shows as 1, and the listening item with
        // seq 3 shows as 4.
        QCOMPARE(test->progressBar()->progress(), 1);
        QCOMPARE(test->progressBar()->total(), 4);
        QCOMPARE(test->transItem()->question(), QStringLiteral("I ___ a student."));
        QTRY_VERIFY(spokenTexts().contains(ChoiceItem::ChoosePrompt));

        // Translation: the right answer.
        test->transItem()->releaseOption(1);
        // The record sent belongs to the item just answered, "q0", while the reply already brings
        // the following one. Option 1 is "B", the expected letter, so the result is 100.
        QJsonObject sent = answer(test, next(choice(2, 1, "A")));
        QCOMPARE(sent.value("testId"), QJsonValue("t-1"));
        const QJsonObject answerRecord = sent.value("testItemInfo").toObject();
        QCOMPARE(answerRecord.value("testId"), QJsonValue("t-1"));
        QCOMPARE(answerRecord.value("id"), QJsonValue("q0"));
        QCOMPARE(answerRecord.value("result").toInt(), 100);

        // Grammar: not answered, graded as "D".
        QTRY_COMPARE(test->currentType(), 2);
        QCOMPARE(test->progressBar()->progress(), 2);
        // No option is released before going on. An unanswered item must still be sent, with a
        // result of 0, and must not hold the learner back.
        sent = answer(test, next(reading(2)));
        QCOMPARE(sent.value("testItemInfo").toObject().value("result").toInt(), 0);

        // Read aloud: the teacher reads the filtered sentence; the score is the answer.
        QTRY_COMPARE(test->currentType(), 3);
        ReadAfterItem *reader = test->readAfterItem();
        // The voice id is the test id followed by the item's seq: "t-1" and 2 give "t-12". It ties
        // a score to its item, which the late score test relies on.
        QCOMPARE(reader->voiceId(), QStringLiteral("t-12"));
        QCOMPARE(reader->referenceText(), QStringLiteral("Hello my name is Tom. "));
        QTRY_VERIFY(spokenTexts().contains(reader->referenceText()));
        // The two scores are used up in order, one for each recording. Waiting for 40 before
        // recording again keeps the two evaluations apart, and the answer sent afterwards carries
        // 85.
        m_rig->setScores({40, 85});
        record(reader);
        QTRY_COMPARE(reader->score(), 40.0);
        record(reader);
        QTRY_COMPARE(reader->score(), 85.0);
        const auto evals = m_rig->server.requests(PracticeRig::EvalPath);
        QCOMPARE(evals.last().json().value("voiceId"), QJsonValue("t-12"));
        QCOMPARE(evals.last().json().value("text"), QJsonValue("Hello my name is Tom. "));
        sent = answer(test, next(choice(4, 3, "C")));
        QCOMPARE(sent.value("testItemInfo").toObject().value("result").toDouble(), 85.0);

        // Listening: nothing said until the learner plays the sentence.
        QTRY_COMPARE(test->currentType(), 4);
        QVERIFY(!test->listenItem()->showsQuestion());
        QCOMPARE(test->listenItem()->question(), QString());
        // Silence can only be shown by waiting: the number of speech requests is noted, and 100 ms
        // later it must be the same. The play button then has to bring the sentence out.
        const int spoken = m_rig->server.requestCount(PracticeRig::TtsPath);
        QTest::qWait(100);
        QCOMPARE(m_rig->server.requestCount(PracticeRig::TtsPath), spoken);
        test->listenItem()->releasePlay();
        QTRY_VERIFY(spokenTexts().contains("This is a red apple."));
        test->listenItem()->releaseOption(2);
        QCOMPARE(test->progressBar()->progress(), 4);
        // Item 4 of 4 must fill the bar to its full width, although this last answer has not been
        // sent yet.
        QCOMPARE(test->progressBar()->filledWidth(), test->progressBar()->backgroundWidth());

        // The end: the level is stored, then shown.
        m_rig->server.enqueueReply(CourseRig::StorePath, Reply::hold());
        sent = answer(test, finished("B1"));
        QCOMPARE(sent.value("testItemInfo").toObject().value("result").toInt(), 100);
        QTRY_COMPARE(m_rig->router->currentDisplayName(), EnglishLevelResult::SceneName);
        auto *result = qobject_cast<EnglishLevelResult *>(m_rig->router->currentScreen());
        QVERIFY(result);
        QCOMPARE(result->level(), QStringLiteral("B1"));
        const QPointer<QXLevelTest> finishedTest(test);
        // While it waits for the store reply, the hidden test screen is no
        // longer found by its name: a new test opened meanwhile is the only one.
        QVERIFY(!m_rig->router->screens()->find(QXLevelTest::SceneName));
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        // The whole object is compared, so an added field fails the test as much as a missing one.
        QCOMPARE(m_rig->server.requests(CourseRig::StorePath).first().json(),
                 (QJsonObject{{"userId", "13800138000"},
                              {"level", "B1"},
                              {"speed", "慢速"},
                              {"isTested", true}}));
        // Not the learner's level before the server has stored it.
        QCOMPARE(m_rig->conf.QXUserLevel(), QStringLiteral("PreA"));
        QCOMPARE(result->storeText(), EnglishLevelResult::StoringText);
        m_rig->server.releaseHeld(Reply::json(R"({"retCode":0})"));
        QTRY_COMPARE(m_rig->conf.QXUserLevel(), QStringLiteral("B1"));
        QVERIFY(m_rig->conf.QXUserIsTested());
        QTRY_VERIFY(!m_rig->router->screens()->find(QXLevelTest::SceneName));

        // The result leads to the course home, which lists the new level.
        result->releaseButton();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("CourseHome"));
        // The last list request is read again on each try, until the one made for the new level
        // has come in.
        QTRY_COMPARE(m_rig->server.requests(CourseRig::ListPath).last().json().value("rankId"),
                     QJsonValue("B1"));
        QTRY_VERIFY(!m_rig->router->screens()->find(EnglishLevelResult::SceneName));
    }

    // Only a reply with retCode 0 may change the level. The other rows cover a refusal, an
    // unreadable body and a dropped connection, and all of them must leave "PreA" in place.
    void storeReplies_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("level");
        QTest::newRow("stored") << Reply::json(R"({"retCode":0})") << "A2";
        QTest::newRow("refused") << Reply::json(R"({"retCode":3,"ErrorMsg":"x"})") << "PreA";
        QTest::newRow("not JSON") << Reply::text("oops") << "PreA";
        QTest::newRow("lost") << Reply::drop() << "PreA";
    }
    void storeReplies()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, level);
        m_rig->server.setReply(CourseRig::StorePath, reply);
        QXLevelTest *test = openTest(first(choice(1, 0, "A"), 1));
        QTRY_COMPARE(test->currentType(), 1);
        answer(test, finished("A2"));
        const QPointer<QXLevelTest> finishedTest(test);
        QTRY_COMPARE(m_rig->router->currentDisplayName(), EnglishLevelResult::SceneName);
        auto *result = qobject_cast<EnglishLevelResult *>(m_rig->router->currentScreen());
        QVERIFY(result);
        // The test screen lives on until the store reply has been dealt with, well or badly, so
        // its end marks the moment to check. Checked earlier, "PreA" would pass in the failing
        // rows before the reply had any chance to change it.
        QTRY_VERIFY(finishedTest.isNull());
        QCOMPARE(m_rig->conf.QXUserLevel(), level);
        QCOMPARE(m_rig->conf.QXUserIsTested(), level == "A2");
        // The screen claims nothing that was not stored.
        QCOMPARE(result->storeText(), level == "A2" ? EnglishLevelResult::StoredText
                                                    : EnglishLevelResult::FailedText);
    }

    // The shown number is seq + 1 as long as it fits the total: seq 9 of 10 gives 10. With seq 10
    // it would be 11 of 10, so the bar stays at the 1 of the first item. With a total of 0 it
    // stays at 0.
    void progress_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("seq");
        QTest::addColumn<int>("shown");
        QTest::newRow("last of ten") << 10 << 9 << 10;
        QTest::newRow("beyond the total") << 10 << 10 << 1;
        QTest::newRow("no total") << 0 << 1 << 0;
    }
    void progress()
    {
        QFETCH(int, total);
        QFETCH(int, seq);
        QFETCH(int, shown);
        QXLevelTest *test = openTest(first(choice(1, 0, "A"), total));
        QTRY_COMPARE(test->currentType(), 1);
        answer(test, next(choice(2, seq, "A")));
        QTRY_COMPARE(test->currentType(), 2);
        QCOMPARE(test->progressBar()->progress(), shown);
    }

    // Each row is a reply to the first answer that gives neither a usable item nor a level. The
    // screen must stay on its item, keep the choice and store nothing.
    void malformedRepliesChangeNothing_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("finished without a level")
            << Reply::json(R"({"retCode":0,"isFinish":true})");
        QTest::newRow("next without the item") << Reply::json(R"({"retCode":0,"isFinish":false})");
        QTest::newRow("item named in camel case")
            << Reply::json(R"({"retCode":0,"isFinish":false,"nextItem":{"type":2,"seq":1}})");
        QTest::newRow("refused") << Reply::json(R"({"retCode":9,"ErrorMsg":"x"})");
        QTest::newRow("not JSON") << Reply::text("<html>");
        QTest::newRow("lost") << Reply::drop();
    }
    void malformedRepliesChangeNothing()
    {
        QFETCH(Reply, reply);
        QXLevelTest *test = openTest(first(choice(1, 0, "B"), 5));
        QTRY_COMPARE(test->currentType(), 1);
        test->transItem()->releaseOption(1);
        answer(test, reply);
        // The pending flag clears once the reply has been handled. Without this wait the checks
        // below would pass simply because nothing had happened yet.
        QTRY_VERIFY(!test->isNextPending());
        QCOMPARE(test->currentType(), 1);
        QCOMPARE(test->transItem()->choice(), QStringLiteral("B"));
        QCOMPARE(m_rig->router->currentDisplayName(), QXLevelTest::SceneName);
        QCOMPARE(m_rig->server.requestCount(CourseRig::StorePath), 0);
        // Next again sends the same answer and goes on.
        const QJsonObject again = answer(test, next(choice(2, 1, "A")));
        // The option is not released a second time, so 100 here shows that the choice outlived the
        // failed reply.
        QCOMPARE(again.value("testItemInfo").toObject().value("result").toInt(), 100);
        QTRY_COMPARE(test->currentType(), 2);
    }

    // The evaluation of item 0 is held back until item 1 is showing. Its 97 points then arrive
    // under "t-10" while the reader is at "t-11", and must be ignored.
    void lateScoreStaysWithItsItem()
    {
        QXLevelTest *test = openTest(first(reading(0), 3));
        QTRY_COMPARE(test->currentType(), 3);
        ReadAfterItem *reader = test->readAfterItem();
        m_rig->server.enqueueReply(PracticeRig::EvalPath, Reply::hold());
        record(reader);
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        // The learner goes on before the score arrives: the score so far is sent.
        QJsonObject sent = answer(test, next(reading(1)));
        QCOMPARE(sent.value("testItemInfo").toObject().value("result").toDouble(), 0.0);
        QTRY_COMPARE(reader->voiceId(), QStringLiteral("t-11"));
        m_rig->server.releaseHeld(Reply::json(PracticeRig::evaluationReply("t-10", 97)));
        // An ignored score gives no sign to wait for, so the reply gets a fixed time to arrive
        // before the score is checked.
        QTest::qWait(200);
        QCOMPARE(reader->score(), 0.0);
        // Sending item 1 as well shows that the late 97 did not slip into its answer behind the
        // displayed score.
        sent = answer(test, next(reading(2)));
        QCOMPARE(sent.value("testItemInfo").toObject().value("result").toDouble(), 0.0);
    }

    // The recording is still running when the learner goes on. It has to stop and its panel has to
    // close, and since it was not confirmed, no evaluation may be asked for.
    void recordingIsDroppedWhenTheItemChanges()
    {
        QXLevelTest *test = openTest(first(reading(0), 3));
        QTRY_COMPARE(test->currentType(), 3);
        ReadAfterItem *reader = test->readAfterItem();
        reader->audioPanel()->recordReleased();
        QTRY_VERIFY(reader->recordPanel()->isRecording());
        QVERIFY(reader->isRecordPanelVisible());
        answer(test, next(reading(1)));
        QTRY_COMPARE(reader->voiceId(), QStringLiteral("t-11"));
        QVERIFY(!reader->recordPanel()->isRecording());
        QVERIFY(!reader->isRecordPanelVisible());
        QCOMPARE(m_rig->server.requestCount(PracticeRig::EvalPath), 0);
    }

    // The first reply is held, so there is no item to answer yet and the type is still 0.
    // Releasing the button must not send an answer.
    void nextDoesNothingBeforeTheFirstItem()
    {
        QXLevelTest *test = openTest(Reply::hold());
        QTRY_COMPARE(m_rig->server.heldCount(), 1);
        test->releaseNext();
        QTest::qWait(100);
        QCOMPARE(m_rig->server.requestCount(CourseRig::NextPath), 0);
        QCOMPARE(test->currentType(), 0);
    }

    void backLeavesToTheOpener()
    {
        m_rig->router->display("Mine");
        QXLevelTest *test = openTest(first(choice(1, 0, "A"), 3), QStringLiteral("Mine"));
        QTRY_COMPARE(test->currentType(), 1);
        const QPointer<QXLevelTest> left(test);
        test->releaseBack();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("Mine"));
        // The opener is back on display at once, but the removal of the test screen is awaited
        // through the event loop. Leaving sends no answer.
        QTRY_VERIFY(left.isNull());
        QCOMPARE(m_rig->server.requestCount(CourseRig::NextPath), 0);
    }

    void openedByName()
    {
        // Another screen opens the test through the router by its name.
        m_rig->server.setReply(CourseRig::FirstPath, first(choice(2, 0, "A"), 2));
        // Creating the screen by name neither asks for an item nor displays it here, so the caller
        // does the rest itself: set the way back, ask for the first item, then display it.
        auto *test = qobject_cast<QXLevelTest *>(m_rig->router->createScreen("QXLevelTest"));
        QVERIFY(test);
        test->setBackNodeName("Mine");
        QVERIFY(test->getFirstTestItem());
        m_rig->router->display(test->name());
        QTRY_COMPARE(test->currentType(), 2);
        QVERIFY(m_rig->router->createScreen("EnglishLevelResult"));
    }
};

// Supplies main() with the application object and event loop that the waits need. The generated
// moc code is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLevelTest)
#include "tst_leveltest.moc"
