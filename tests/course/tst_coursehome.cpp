/*
 * Opens the course tab inside a complete rig and checks what it shows, what it asks the server and
 * where its buttons lead. Each test gets a new rig from init(), scripts the replies it needs and
 * calls openHome(), which returns once the first card list is in. After that the test acts on the
 * screen or its cards and reads the outcome from the models, the router's current screen and the
 * requests the server recorded. Replies have to be set before the step that triggers the request,
 * since showing a tab already sends some.
 */
#include "CourseHome.h"
#include "CourseHomeHead.h"
#include "CourseItem.h"
#include "CourseItemModel.h"
#include "CourseRig.h"
#include "CourseTask.h"
#include "QXLevelTest.h"
#include "Setting.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedHttpServer::Reply;

// The course tab against a scripted server: the card list of the level, the
// head's three panels, card updates from a task, taps and the refresh when
// the tab is shown again.
class TestCourseHome : public QObject
{
    Q_OBJECT

    std::unique_ptr<CourseRig> m_rig;

    // Looked up on each call because the rig, and the screen with it, is replaced for each test.
    // The result is null when there is no such node or it is of another type.
    CourseHome *home()
    {
        return qobject_cast<CourseHome *>(m_rig->router->getSceneNodeByName("CourseHome"));
    }

    // The course tab shown, its first list (PreA) arrived.
    CourseHome *openHome(const QJsonArray &courses)
    {
        // Set before the tab is displayed, because displaying it is what asks for the list.
        m_rig->server.setReply(CourseRig::ListPath, CourseRig::list(courses));
        m_rig->router->display("CourseHome");
        CourseHome *screen = home();
        // listLevel() takes the level's name only when a list has arrived, so it marks the end of
        // loading even for an empty list. A missing screen or a timeout gives null, which callers
        // must check before they go on.
        if (!screen ||
            !QTest::qWaitFor([screen] { return screen->listLevel() == QLatin1String("PreA"); },
                             10000)) {
            return nullptr;
        }
        return screen;
    }

private slots:
    void init()
    {
        m_rig = std::make_unique<CourseRig>();
        QVERIFY(m_rig->start());
        // Most tests need a user who has done the level test, because otherwise the head never
        // asks for a recommendation.
        m_rig->conf.setQXUserIsTested(true);
        m_rig->server.setReply(CourseRig::RecommendPath,
                               CourseRig::recommend(CourseRig::course("Lesson 1", 0)));
    }

    void cleanup() { m_rig.reset(); }

    void cardsOfTheLevel()
    {
        // The three courses differ where cards are easy to get wrong: two numbers in one id, the
        // translation under the key "titleTran", and no digits or translation at all.
        QJsonObject second = CourseRig::course("Unit 3 part 12", 2, "Colours");
        second.remove("titleTrans");
        second.insert("titleTran", "颜色");
        QJsonObject third = CourseRig::course("Welcome", 1, "Start");
        third.remove("titleTrans");
        third.insert("summary", "Do you know? Let us begin. More.");
        CourseHome *screen = openHome({CourseRig::course("Lesson 2", 0), second, third});
        QVERIFY(screen);
        // Watches the model for breaches of the Qt model rules for as long as it lives.
        QAbstractItemModelTester tester(screen->cards());
        QCOMPARE(m_rig->server.requests(CourseRig::ListPath).first().json(),
                 (QJsonObject{{"userId", "13800138000"}, {"rankId", "PreA"}}));
        QCOMPARE(screen->cards()->rowCount(), 3);
        QVERIFY(!screen->isListPending());
        const CourseItem *first = screen->cards()->itemAt(0);
        QCOMPARE(first->courseNumber(), QStringLiteral("2"));
        QCOMPARE(first->titleTrans(), QStringLiteral("你好"));
        QCOMPARE(first->detail(), QStringLiteral("学习打招呼。"));
        QCOMPARE(first->studyState(), 0);
        const CourseItem *two = screen->cards()->itemAt(1);
        // All numbers in the id are kept and joined with a comma: "Unit 3 part 12" becomes "3,
        // 12".
        QCOMPARE(two->courseNumber(), QStringLiteral("3, 12"));
        QCOMPARE(two->titleTrans(), QStringLiteral("颜色"));
        QCOMPARE(two->studyState(), 2);
        const CourseItem *three = screen->cards()->itemAt(2);
        QCOMPARE(three->courseNumber(), QString());
        QCOMPARE(three->titleTrans(), CourseItem::MissingTitleTrans);
        // The detail ends at the first full stop, Chinese or Latin. A question mark does not end
        // it, so "Do you know? Let us begin." stays together and "More." is cut.
        QCOMPARE(three->detail(), QStringLiteral("Do you know? Let us begin."));
        QCOMPARE(screen->settingsButtonText(), QStringLiteral("PreA等级"));
    }

    void failedReloadKeepsCardsAndIsRetried()
    {
        CourseHome *screen = openHome({CourseRig::course("Lesson 1", 0)});
        QVERIFY(screen);
        m_rig->conf.setQXUserLevel("A1");
        m_rig->server.setReply(CourseRig::ListPath, CourseRig::failure());
        m_rig->router->display("Mine");
        QTRY_COMPARE(m_rig->server.requestCount(CourseRig::ListPath), 2);
        QCOMPARE(m_rig->server.requests(CourseRig::ListPath).last().json().value("rankId"),
                 QJsonValue("A1"));
        // The request is counted before its answer has been handled, so the checks below have to
        // wait until the list is no longer pending.
        QTRY_VERIFY(!screen->isListPending());
        QCOMPARE(screen->cards()->rowCount(), 1);
        // The old cards stay together with the level they belong to, while the button already
        // shows the level from the configuration. This difference is what makes the next showing
        // ask again.
        QCOMPARE(screen->listLevel(), QStringLiteral("PreA"));
        QCOMPARE(screen->settingsButtonText(), QStringLiteral("A1等级"));

        // The next showing asks again and this time the list arrives.
        m_rig->server.setReply(CourseRig::ListPath,
                               CourseRig::list({CourseRig::course("Lesson 1", 1, "A"),
                                                CourseRig::course("Lesson 2", 0, "B")}));
        m_rig->router->display("CourseHome");
        QTRY_COMPARE(screen->listLevel(), QStringLiteral("A1"));
        QCOMPARE(screen->cards()->rowCount(), 2);
    }

    void sameLevelRefreshesOnlyTheHead()
    {
        CourseHome *screen = openHome({CourseRig::course("Lesson 1", 0)});
        QVERIFY(screen);
        // Waits for the first recommendation, so that it is already in the count taken next and
        // cannot pass for a refresh.
        QTRY_COMPARE(screen->head()->panel(), CourseHomeHead::CoursePanel);
        const int heads = m_rig->server.requestCount(CourseRig::RecommendPath);
        m_rig->router->display("Mine");
        QTRY_VERIFY(m_rig->server.requestCount(CourseRig::RecommendPath) > heads);
        // The level is unchanged, so the count stays at the one request made when the tab was
        // opened.
        QCOMPARE(m_rig->server.requestCount(CourseRig::ListPath), 1);
    }

    // Covers who sees which panel: an untested user gets the test panel whatever is recommended, a
    // null recommendation gives the finish panel, and a course gives its title with a start or
    // continue button.
    void headPanels_data()
    {
        QTest::addColumn<bool>("tested");
        QTest::addColumn<QJsonValue>("recommended");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("unitText");
        QTest::addColumn<QString>("buttonText");
        QTest::newRow("not tested") << false << QJsonValue(CourseRig::course("Lesson 1", 0))
                                    << int(CourseHomeHead::TestPanel) << ""
                                    << "";
        QTest::newRow("all done") << true << QJsonValue(QJsonValue::Null)
                                  << int(CourseHomeHead::FinishPanel) << ""
                                  << "";
        QTest::newRow("to start") << true << QJsonValue(CourseRig::course("Lesson 2", 0, "Colours"))
                                  << int(CourseHomeHead::CoursePanel)
                                  << "[color=#694729]Unit 2:[/color] Colours"
                                  << CourseHomeHead::StartText;
        // Only state 0 offers to start. States 1 and 2 both show the continue text, so a finished
        // course looks the same as one under way.
        QTest::newRow("finished shows continue")
            << true << QJsonValue(CourseRig::course("Lesson 2", 2, "Colours"))
            << int(CourseHomeHead::CoursePanel) << "[color=#694729]Unit 2:[/color] Colours"
            << CourseHomeHead::ContinueText;
        // Without digits in the id the unit number is left blank, but the label and the title are
        // still shown.
        QTest::newRow("no digits")
            << true << QJsonValue(CourseRig::course("Welcome", 1, "Start"))
            << int(CourseHomeHead::CoursePanel) << "[color=#694729]Unit :[/color] Start"
            << CourseHomeHead::ContinueText;
    }
    void headPanels()
    {
        QFETCH(bool, tested);
        QFETCH(QJsonValue, recommended);
        QFETCH(int, panel);
        QFETCH(QString, unitText);
        QFETCH(QString, buttonText);
        // Replaces the defaults from init(), which works because no screen has been opened yet.
        m_rig->conf.setQXUserIsTested(tested);
        m_rig->server.setReply(CourseRig::RecommendPath, CourseRig::recommend(recommended));
        CourseHome *screen = openHome({});
        QVERIFY(screen);
        QTRY_COMPARE(int(screen->head()->panel()), panel);
        QCOMPARE(screen->head()->unitText(), unitText);
        QCOMPARE(screen->head()->buttonText(), buttonText);
        if (!tested) {
            // Nothing signals a request that is not made, so the test gives an unwanted one a
            // moment to arrive before counting.
            QTest::qWait(100);
            QCOMPARE(m_rig->server.requestCount(CourseRig::RecommendPath), 0);
        }
    }

    void headStartsTheRecommendedCourse()
    {
        m_rig->server.setReply(CourseRig::RecommendPath,
                               CourseRig::recommend(CourseRig::course("Lesson 3", 1)));
        CourseHome *screen = openHome({});
        QVERIFY(screen);
        QTRY_COMPARE(screen->head()->panel(), CourseHomeHead::CoursePanel);
        screen->head()->releaseStart();
        // The task screen is up at once; its content is only requested, which is why the next
        // check waits.
        QCOMPARE(m_rig->router->currentDisplayName(), CourseTask::SceneName);
        QTRY_COMPARE(m_rig->server.requestCount(CourseRig::ContentPath), 1);
        const QJsonObject body = m_rig->server.requests(CourseRig::ContentPath).first().json();
        QCOMPARE(body.value("rankId"), QJsonValue("PreA"));
        // The server gets the whole id of the course, not the number taken from it.
        QCOMPARE(body.value("unitId"), QJsonValue("Lesson 3"));
    }

    // A card changes only if both level and unit match, and then only the first such card. With
    // two cards for "Lesson 1", the states become 2, 0, 0.
    void cardUpdates_data()
    {
        QTest::addColumn<QString>("rankId");
        QTest::addColumn<QString>("unitId");
        QTest::addColumn<QList<int>>("states");
        QTest::newRow("first of the unit") << "PreA"
                                           << "Lesson 1" << QList<int>{2, 0, 0};
        QTest::newRow("unknown unit") << "PreA"
                                      << "Lesson 9" << QList<int>{0, 0, 0};
        QTest::newRow("another level") << "A1"
                                       << "Lesson 1" << QList<int>{0, 0, 0};
        QTest::newRow("second unit") << "PreA"
                                     << "Lesson 2" << QList<int>{0, 0, 2};
    }
    void cardUpdates()
    {
        QFETCH(QString, rankId);
        QFETCH(QString, unitId);
        QFETCH(QList<int>, states);
        CourseHome *screen =
            openHome({CourseRig::course("Lesson 1", 0), CourseRig::course("Lesson 1", 0),
                      CourseRig::course("Lesson 2", 0)});
        QVERIFY(screen);
        // The cards shown belong to PreA, so a report for A1 must leave them alone even when the
        // unit's name is the same.
        screen->updateCourseCard(rankId, unitId, 2);
        for (int i = 0; i < states.size(); ++i) {
            QCOMPARE(screen->cards()->itemAt(i)->studyState(), states.at(i));
        }
    }

    // A tap may drift a little, here by 3 pixels. Holding for 250 ms or moving 40 pixels cancels
    // it, each tested without the other so that both limits are covered separately.
    void taps_data()
    {
        QTest::addColumn<qint64>("heldMs");
        QTest::addColumn<QPointF>("releasedAt");
        QTest::addColumn<bool>("opens");
        QTest::newRow("tap") << qint64(50) << QPointF(503, 300) << true;
        QTest::newRow("long press") << qint64(250) << QPointF(500, 300) << false;
        QTest::newRow("scroll") << qint64(50) << QPointF(500, 340) << false;
    }
    void taps()
    {
        QFETCH(qint64, heldMs);
        QFETCH(QPointF, releasedAt);
        QFETCH(bool, opens);
        CourseHome *screen =
            openHome({CourseRig::course("Lesson 1", 0), CourseRig::course("Lesson 2", 1)});
        QVERIFY(screen);
        // The second card is used so that opening the wrong course would show in the unit id
        // requested below.
        CourseItem *card = screen->cards()->itemAt(1);
        qint64 now = 0;
        // The card reads its time from a variable, so the length of the press is exact and the
        // test does not have to sleep.
        card->tapRule().setClock([&now] { return now; });
        card->press(QPointF(500, 300));
        now += heldMs;
        card->release(releasedAt);
        // The screen changes within release() itself, so no waiting is needed here.
        QCOMPARE(m_rig->router->currentDisplayName(),
                 opens ? CourseTask::SceneName : QStringLiteral("CourseHome"));
        if (opens) {
            QTRY_COMPARE(m_rig->server.requestCount(CourseRig::ContentPath), 1);
            QCOMPARE(m_rig->server.requests(CourseRig::ContentPath).first().json().value("unitId"),
                     QJsonValue("Lesson 2"));
        }
    }

    // The report takes the real route: the server says that all four parts are in state 2, the
    // task takes that over, and leaving the task updates the card, which began at 0. The test
    // itself never calls updateCourseCard().
    void taskReportsReachTheCard()
    {
        CourseHome *screen = openHome({CourseRig::course("Lesson 1", 0)});
        QVERIFY(screen);
        m_rig->server.setReply(
            CourseRig::ContentPath,
            Reply::json(CourseRig::json(
                {{"retCode", 0},
                 {"content", QJsonObject{{"states", QJsonObject{{"words", 2},
                                                                {"sentence", 2},
                                                                {"dialogB", 2},
                                                                {"dialogA", 2}}}}}})));
        CourseTask *task = screen->openCourseTask("PreA", "Lesson 1");
        // Going back earlier would leave the task with no states to report.
        QTRY_VERIFY(task->hasContent());
        task->releaseBack();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("CourseHome"));
        QCOMPARE(screen->cards()->itemAt(0)->studyState(), 2);
    }

    void settingsReturnToTheCourseTab()
    {
        CourseHome *screen = openHome({});
        QVERIFY(screen);
        screen->releaseSettings();
        QCOMPARE(m_rig->router->currentDisplayName(), Setting::SceneName);
        auto *settings = qobject_cast<Setting *>(m_rig->router->currentScreen());
        QVERIFY(settings);
        // The settings can be opened from elsewhere too, so they are told which screen to go back
        // to.
        QCOMPARE(settings->backNodeName(), QStringLiteral("CourseHome"));
    }

    void startTestOpensTheLevelTest()
    {
        CourseHome *screen = openHome({});
        QVERIFY(screen);
        // Holding the reply keeps the level test waiting for its first item, so the checks see the
        // screen just as it was opened.
        m_rig->server.setReply(CourseRig::FirstPath, Reply::hold());
        screen->releaseStartTest();
        QCOMPARE(m_rig->router->currentDisplayName(), QXLevelTest::SceneName);
        auto *test = qobject_cast<QXLevelTest *>(m_rig->router->currentScreen());
        QVERIFY(test);
        QCOMPARE(test->backNodeName(), QStringLiteral("CourseHome"));
        // The request leaves after the screen has changed, so it is awaited and must be the only
        // one.
        QTRY_COMPARE(m_rig->server.requestCount(CourseRig::FirstPath), 1);
    }
};

QTEST_MAIN(TestCourseHome)
#include "tst_coursehome.moc"
