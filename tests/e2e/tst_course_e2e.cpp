/*
 * Drives the course tab through the app's router against a running koutou-server, in one long test
 * method with two stages. First come the unit's tasks: each row is started on the CourseTask
 * screen, played by the read-after or the dialog helper, closed on the report screen and returned
 * to CourseTask. Then the level test is answered to its result, which leads back to the course
 * tab. The helpers share the rig that init() builds and act on whatever screen the router shows,
 * so each one needs the step before it to have opened the right screen.
 */
#include "ActionPanel.h"
#include "AudioPanel.h"
#include "CommandBar.h"
#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "CourseHome.h"
#include "CourseHomeHead.h"
#include "CourseItem.h"
#include "CourseItemModel.h"
#include "CourseTask.h"
#include "CourseTaskModel.h"
#include "DialogScene.h"
#include "DialogSceneActionPanel.h"
#include "EnglishLevelResult.h"
#include "GramarItem.h"
#include "KoutouServerProcess.h"
#include "ListenItem.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXLevelTest.h"
#include "QXReadContentItem.h"
#include "QXSceneModel.h"
#include "ReadAfterItem.h"
#include "ReadAfterScene.h"
#include "ReportScene.h"
#include "RobotItem.h"
#include "ServerRig.h"
#include "TransItem.h"
#include "UserItem.h"

#include <QJsonArray>
#include <QTest>

// The course path against the real koutou-server, the learner's voice
// synthesised: a unit's four tasks done until the server has them finished,
// then the level test to a result that becomes the learner's level and the
// course tab listing that level's courses.
class TestCourseE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerRig> m_rig;

    // Finds the node by name, whichever screen is showing. The cast gives null for a missing node
    // or one of another type, so the caller checks it.
    CourseHome *home()
    {
        return qobject_cast<CourseHome *>(m_rig->router->getSceneNodeByName("CourseHome"));
    }

    // Reads the task states from the server's own answer, independent of the app's models. A
    // missing "content" or "states" becomes an empty object and a missing key reads as 0, so a
    // poll on the result just keeps waiting.
    QJsonObject serverStates(const QString &level, const QString &unitId)
    {
        return m_rig
            ->call("/logic/course/getCourseContent",
                   {{"userId", "13800138000"}, {"rankId", level}, {"unitId", unitId}})
            .value("content")
            .toObject()
            .value("states")
            .toObject();
    }

    // The learner reads the report while the server stores it (and finishes
    // the task), then leaves it.
    void finishReport(const QString &level, const QString &unitId, const QString &key)
    {
        auto *report = qobject_cast<ReportScene *>(m_rig->router->currentScreen());
        QVERIFY(report);
        // State 2 is the value this test takes as finished. The report stays open until the server
        // gives it; a timeout prints the task's key.
        QVERIFY2(m_rig->settle([&] { return serverStates(level, unitId).value(key).toInt() == 2; },
                               20000),
                 qPrintable(key));
        report->releaseFinish();
    }

    // Works through the sentences by index, one recording each. The last pressNext() has to bring
    // up the report, which the comparison after the loop checks.
    void readAfterTask(const QString &level, const QString &unitId, const QString &key)
    {
        auto *scene = qobject_cast<ReadAfterScene *>(m_rig->router->currentScreen());
        QVERIFY(scene);
        QVERIFY(scene->sentenceCount() > 0);
        for (int i = 0; i < scene->sentenceCount(); ++i) {
            QVERIFY(m_rig->settle([&] { return !scene->isWaiting(); }));
            const QString english = scene->model()->itemAt(i)->englishText;
            // Releasing the record button comes before speak(), which is handed the recording
            // panel.
            scene->actionPanel()->audioPanel()->recordReleased();
            QVERIFY(m_rig->speak(scene->actionPanel()->recordPanel(), english));
            // Attempts are looked up by sentence index, so this waits for the result of sentence i
            // itself and an earlier one can't satisfy it. Only then does the scene move on.
            QVERIFY2(m_rig->settle([&] { return scene->attempts().contains(i); }),
                     qPrintable(english));
            scene->pressNext();
        }
        QCOMPARE(m_rig->router->currentDisplayName(), ReportScene::SceneName);
        finishReport(level, unitId, key);
    }

    // Takes turns with the robot, saying the suggested line each time, until the router leaves
    // DialogScene. The limit of 12 turns keeps a conversation that never ends from looping
    // forever: the loop stops and the screen comparison below fails.
    void dialogTask(const QString &level, const QString &unitId, const QString &key)
    {
        auto *scene = qobject_cast<DialogScene *>(m_rig->router->currentScreen());
        QVERIFY(scene);
        ConversationPractice *practice = scene->practice();
        int turns = 0;
        while (m_rig->router->currentDisplayName() == QLatin1String("DialogScene") && turns < 12) {
            // Either the scene has ended or the next hint is ready. A hint counts only when its
            // voiceId matches the robot's latest line, which rules out one left from the turn
            // before. The pointers are tested first in the && chain because both may be null at
            // this point.
            QVERIFY2(m_rig->settle([&] {
                return m_rig->router->currentDisplayName() != QLatin1String("DialogScene") ||
                       (practice->hint() && practice->lastRobotItem() &&
                        practice->lastRobotItem()->voiceId() == practice->hint()->voiceId &&
                        !practice->actionPanel()->isWaiting());
            }),
                     "the robot never suggested the next line");
            // The wait also succeeds when the scene has ended, and then there is no further line
            // to say.
            if (m_rig->router->currentDisplayName() != QLatin1String("DialogScene")) {
                break;
            }
            // Counted before recording, so the wait below sees this turn's own item: with 2 user
            // items now, it needs at least 3.
            const int scored = practice->conversation()->itemsOf<UserItem>().size();
            practice->actionPanel()->recordReleased();
            QVERIFY(m_rig->speak(practice->actionPanel()->recordPanel(), practice->hint()->en));
            QVERIFY(m_rig->settle(
                [&] { return practice->conversation()->itemsOf<UserItem>().size() > scored; }));
            ++turns;
        }
        QCOMPARE(m_rig->router->currentDisplayName(), ReportScene::SceneName);
        finishReport(level, unitId, key);
    }

private slots:
    void init()
    {
        if (!KoutouServerProcess::isAvailable()) {
            QSKIP("this build has no koutou-server");
        }
        m_rig = std::make_unique<ServerRig>();
        QVERIFY(m_rig->start());
        // Each name matches one of the two casts, and each scene keeps its players in different
        // places. The level test's players are silenced in the test itself, once that screen has
        // been opened.
        for (const char *name : {"ReadAfterScene", "DialogScene"}) {
            SceneNode *node = m_rig->router->getSceneNodeByName(name);
            if (auto *readAfter = qobject_cast<ReadAfterScene *>(node)) {
                m_rig->silence(readAfter->avatar()->player());
                m_rig->silence(readAfter->robot()->player());
                m_rig->silence(readAfter->actionPanel()->echoPlayer());
            } else if (auto *dialog = qobject_cast<DialogScene *>(node)) {
                m_rig->silence(dialog->practice()->avatar()->player());
                m_rig->silence(dialog->practice()->robot()->player());
                m_rig->silence(dialog->practice()->actionPanel()->echoPlayer());
            }
        }
        // The seed learner's record: level A1, tested.
        m_rig->router->getUserInfo();
        // The record arrives after the request returns, and the test's first check already reads
        // the level from it.
        QVERIFY(m_rig->settle([&] { return m_rig->conf.hasUserInfo(); }, 10000));
    }

    // Drops the rig after each test method, so nothing carries over to the next init(). Resetting
    // an empty pointer is harmless.
    void cleanup() { m_rig.reset(); }

    // The tasks go first because they are played and checked at level A1, and the level test then
    // changes the learner's level.
    void unitTasksThenLevelTest()
    {
        QCOMPARE(m_rig->conf.QXUserLevel(), QStringLiteral("A1"));
        m_rig->router->commandBar()->pressTab(2);
        CourseHome *course = home();
        QVERIFY(course);
        // The cards are counted only after the list reports its level.
        QVERIFY(m_rig->settle([&] { return course->listLevel() == "A1"; }, 10000));
        QCOMPARE(course->cards()->rowCount(), 4);
        QVERIFY(m_rig->settle(
            [&] { return course->head()->panel() == CourseHomeHead::CoursePanel; }, 10000));

        // The recommended unit, all four tasks.
        const QString unitId = course->head()->recommendedCourse().value("id").toString();
        // A missing id reads as an empty string, and every later server query and the card search
        // depend on it.
        QVERIFY(!unitId.isEmpty());
        course->head()->releaseStart();
        // The screen must be current as soon as the button is released; only its content is waited
        // for.
        auto *task = qobject_cast<CourseTask *>(m_rig->router->currentScreen());
        QVERIFY(task);
        QVERIFY(m_rig->settle([&] { return task->hasContent(); }, 10000));
        for (int row = 0; row < 4; ++row) {
            task->startTask(row);
            const QString key = task->tasks()->task(row).key;
            if (task->tasks()->task(row).dialog) {
                dialogTask("A1", unitId, key);
            } else {
                readAfterTask("A1", unitId, key);
            }
            QCOMPARE(m_rig->router->currentDisplayName(), CourseTask::SceneName);
            // The helper has already seen state 2 on the server. This waits for the app's own row
            // to catch up.
            QVERIFY2(m_rig->settle([&] { return task->tasks()->task(row).state == 2; }, 20000),
                     qPrintable(task->tasks()->task(row).key));
        }
        // The keys are written out here, so the server must hold these four tasks and not merely
        // whichever keys the rows gave.
        const QJsonObject states = serverStates("A1", unitId);
        for (const char *key : {"words", "sentence", "dialogA", "dialogB"}) {
            QCOMPARE(states.value(key).toInt(), 2);
        }
        task->releaseBack();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("CourseHome"));
        // Without the flag, a list lacking this unit would pass with no comparison made.
        bool found = false;
        for (CourseItem *card : course->cards()->cards()) {
            if (card->unitId() == unitId) {
                QCOMPARE(card->studyState(), 2);
                found = true;
                break;
            }
        }
        QVERIFY(found);

        // The level test: every choice right, every sentence read aloud.
        QXLevelTest *test = QXLevelTest::open(m_rig->router.get(), QString());
        QVERIFY(test);
        m_rig->silence(test->avatar()->player());
        m_rig->silence(test->readAfterItem()->echoPlayer());
        // Type 0 means that no question is there yet.
        QVERIFY(m_rig->settle([&] { return test->currentType() != 0; }, 10000));
        // Collects the question types met, to prove at the end that the run covered all four.
        QSet<int> kinds;
        int answered = 0;
        // The limit of 40 answers ends a test that never finishes; the check for the result screen
        // then fails.
        while (m_rig->router->currentDisplayName() == QXLevelTest::SceneName && answered < 40) {
            // Kept from before the answer, so that the wait after releaseNext() can tell the next
            // question from this one.
            const int index = test->currentIndex();
            kinds.insert(test->currentType());
            switch (test->currentType()) {
            case 1:
            case 2:
            case 4: {
                // The three views are different classes, so each is cast to the shared base to
                // give the conditional one type.
                ChoiceItem *view =
                    test->currentType() == 1   ? static_cast<ChoiceItem *>(test->transItem())
                    : test->currentType() == 2 ? static_cast<ChoiceItem *>(test->gramarItem())
                                               : static_cast<ChoiceItem *>(test->listenItem());
                const QString answer = view->item().value("answer").toString();
                // Guards at(0) below, which needs at least one character.
                QVERIFY(!answer.isEmpty());
                // The answer's letter becomes a zero-based option index: "C" gives 'C' - 'A' = 2.
                view->releaseOption(answer.at(0).unicode() - 'A');
                break;
            }
            case 3: {
                ReadAfterItem *reader = test->readAfterItem();
                reader->audioPanel()->recordReleased();
                QVERIFY(m_rig->speak(reader->recordPanel(), reader->referenceText()));
                // A score of 0 counts as not scored yet, and a score read while scoring is still
                // running is not accepted.
                QVERIFY(m_rig->settle([&] { return reader->score() > 0 && !reader->isScoring(); }));
                QVERIFY2(reader->score() >= 60, qPrintable(reader->referenceText()));
                break;
            }
            default:
                QFAIL("an item of no known kind");
            }
            test->releaseNext();
            ++answered;
            // After the last question the index need not change, so leaving the screen ends the
            // wait as well.
            QVERIFY(m_rig->settle([&] {
                return m_rig->router->currentDisplayName() != QXLevelTest::SceneName ||
                       test->currentIndex() != index;
            }));
        }
        QCOMPARE(kinds, (QSet<int>{1, 2, 3, 4}));
        QCOMPARE(m_rig->router->currentDisplayName(), EnglishLevelResult::SceneName);
        auto *result = qobject_cast<EnglishLevelResult *>(m_rig->router->currentScreen());
        QVERIFY(result);
        // Copied while the result screen is open; the checks after releaseButton() still compare
        // against it.
        const QString level = result->level();
        // Every answer right climbs above the starting level.
        QVERIFY2(level != "A1" && level != "PreA", qPrintable(level));
        // The new level has to reach the app's configuration and, below, the server's record, not
        // only the result screen.
        QVERIFY(m_rig->settle([&] { return m_rig->conf.QXUserLevel() == level; }, 10000));
        const QJsonObject stored =
            m_rig->call("/logic/user/getUserInfo", {{"userId", "13800138000"}})
                .value("userInfo")
                .toObject();
        QCOMPARE(stored.value("level").toString(), level);

        // Back on the course tab: that level's courses.
        result->releaseButton();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("CourseHome"));
        QVERIFY(m_rig->settle([&] { return course->listLevel() == level; }, 10000));
        QCOMPARE(course->cards()->rowCount(), 4);
        QCOMPARE(course->settingsButtonText(), level + "等级");
        // The panel alone could still be showing the A1 recommendation, so the recommended
        // course's rank has to match the new level too.
        QVERIFY(m_rig->settle(
            [&] {
                return course->head()->panel() == CourseHomeHead::CoursePanel &&
                       course->head()->recommendedCourse().value("rank").toString() == level;
            },
            10000));
    }
};

// The Q_OBJECT class is defined in this .cpp file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(TestCourseE2e)
#include "tst_course_e2e.moc"
