/*
 * Each test drives the real router and screens of a fresh CourseRig, whose scripted server answers
 * in place of the real one. The usual path is to script the content, open the task screen through
 * the home screen, wait for hasContent(), act, and then check both the screen shown and the
 * requests the server received. Replies arrive through the event loop, so whatever depends on one
 * is awaited with a QTRY macro, while navigation is checked at once. The reply has to be scripted
 * before openTask(), since opening the screen sends the request.
 */
#include "ConversationPractice.h"
#include "CourseHome.h"
#include "CourseRig.h"
#include "CourseTask.h"
#include "CourseTaskModel.h"
#include "DialogScene.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXReadContentItem.h"
#include "QXSceneModel.h"
#include "ReadAfterScene.h"
#include "SceneNodeModel.h"

#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedHttpServer::Reply;

// The course task screen against a scripted server: content and badges, the
// practice each task starts, the study state sent, the state reported when
// it is left and the refresh when a practice returns to it.
class TestCourseTask : public QObject
{
    Q_OBJECT

    std::unique_ptr<CourseRig> m_rig;

    // Builds a course with two words, one sentence and two dialogs. An undefined argument leaves
    // "states" out altogether, which is a different case from an empty object, and leaving() tests
    // both.
    static QJsonObject content(const QJsonValue &states)
    {
        // The first entry of each dialog is a header, so three entries make two spoken lines. The
        // sentence list is called "sentences", while its task key elsewhere is "sentence".
        QJsonObject object{
            {"summary", "学习打招呼。"},
            {"words", QJsonArray{QJsonObject{{"text", "hello"}, {"trans", "你好"}},
                                 QJsonObject{{"text", "goodbye"}, {"trans", "再见"}}}},
            {"sentences",
             QJsonArray{QJsonObject{{"text", "Hello! I am Tom."}, {"trans", "你好！"}}}},
            {"dialogA", QJsonArray{QJsonObject{{"text", "Dialog: Friends"}, {"trans", "对话"}},
                                   QJsonObject{{"text", "Tom: Hello!"}, {"trans", "Tom: 你好！"}},
                                   QJsonObject{{"text", "Amy: Hi, Tom!"}, {"trans", "Amy: 嗨！"}}}},
            {"dialogB",
             QJsonArray{QJsonObject{{"text", "Grammar: I am"}, {"trans", "语法"}},
                        QJsonObject{{"text", "A: I am Tom."}, {"trans", "A: 我是汤姆。"}},
                        QJsonObject{{"text", "B: You are Tom."}, {"trans", "B: 你是汤姆。"}}}},
        };
        if (!states.isUndefined()) {
            object.insert("states", states);
        }
        return object;
    }

    // Can be called again in the middle of a test to change what later content requests receive.
    void scriptContent(const QJsonObject &object)
    {
        m_rig->server.setReply(CourseRig::ContentPath,
                               Reply::json(CourseRig::json({{"retCode", 0}, {"content", object}})));
    }

    // The home screen has to be displayed first, because the task is opened through it. Returns
    // null if that node is not a CourseHome. The content is still on its way when this returns.
    CourseTask *openTask(const QString &unitId = QStringLiteral("Lesson 2"))
    {
        m_rig->router->display("CourseHome");
        auto *home = qobject_cast<CourseHome *>(m_rig->router->getSceneNodeByName("CourseHome"));
        return home ? home->openCourseTask("PreA", unitId) : nullptr;
    }

private slots:
    // The replies set here serve the requests that each test causes in passing: the home screen's
    // two lists and the report of a started task.
    void init()
    {
        m_rig = std::make_unique<CourseRig>();
        QVERIFY(m_rig->start());
        m_rig->server.setReply(CourseRig::ListPath, CourseRig::list({}));
        m_rig->server.setReply(CourseRig::RecommendPath, CourseRig::recommend(QJsonValue::Null));
        m_rig->server.setReply(CourseRig::StatePath, Reply::json(R"({"retCode":0})"));
        // Both practice screens can be opened by the tests below, so their players are silenced up
        // front. ReadAfterScene holds its avatar and robot itself; DialogScene reaches them
        // through its practice.
        for (const char *name : {"ReadAfterScene", "DialogScene"}) {
            SceneNode *node = m_rig->router->getSceneNodeByName(name);
            if (auto *readAfter = qobject_cast<ReadAfterScene *>(node)) {
                m_rig->silence(readAfter->avatar()->player());
                m_rig->silence(readAfter->robot()->player());
            } else if (auto *dialog = qobject_cast<DialogScene *>(node)) {
                m_rig->silence(dialog->practice()->avatar()->player());
                m_rig->silence(dialog->practice()->robot()->player());
            }
        }
    }

    // Dropping the rig after each test, or each data row, lets the request counts start from zero,
    // which the exact counts below rely on.
    void cleanup() { m_rig.reset(); }

    void contentAndBadges()
    {
        // One state is a text and "dialogA" is missing: the first has to be read as 1, the second
        // must leave its row untouched.
        scriptContent(content(QJsonObject{{"words", 2}, {"sentence", "1"}, {"dialogB", 0}}));
        CourseTask *task = openTask();
        QVERIFY(task);
        QCOMPARE(m_rig->router->currentDisplayName(), CourseTask::SceneName);
        QTRY_VERIFY(task->hasContent());
        // Comparing the whole object also catches a field that should not have been sent.
        QCOMPARE(
            m_rig->server.requests(CourseRig::ContentPath).first().json(),
            (QJsonObject{{"userId", "13800138000"}, {"rankId", "PreA"}, {"unitId", "Lesson 2"}}));
        QCOMPARE(task->titleText(), QStringLiteral("    学习打招呼。"));
        QCOMPARE(task->courseNumber(), QStringLiteral("2"));
        // Rows follow the screen's order, words, sentence, dialogB, dialogA, and not the order of
        // the keys in the content.
        const CourseTaskModel *tasks = task->tasks();
        QCOMPARE(tasks->task(0).state, 2);
        QCOMPARE(tasks->task(1).state, 1);
        QCOMPARE(tasks->task(2).state, 0);
        QCOMPARE(tasks->task(3).state, 0); // left as it was
    }

    void tasksStartTheirPractice_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("screen");
        // For the dialogs this counts the lines without the header.
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("firstEnglish");
        QTest::addColumn<QString>("firstRole");
        QTest::newRow("words") << 0 << "words"
                               << "ReadAfterScene" << 2 << "hello"
                               << "";
        QTest::newRow("sentences") << 1 << "sentence"
                                   << "ReadAfterScene" << 1 << "Hello! I am Tom."
                                   << "";
        QTest::newRow("grammar") << 2 << "dialogB"
                                 << "DialogScene" << 2 << "I am Tom."
                                 << "A";
        QTest::newRow("dialog") << 3 << "dialogA"
                                << "DialogScene" << 2 << "Hello!"
                                << "Tom";
    }
    void tasksStartTheirPractice()
    {
        QFETCH(int, row);
        QFETCH(QString, key);
        QFETCH(QString, screen);
        QFETCH(int, lines);
        QFETCH(QString, firstEnglish);
        QFETCH(QString, firstRole);
        scriptContent(content(QJsonObject{{"words", 0}}));
        CourseTask *task = openTask();
        // Before any content the start buttons do nothing.
        task->startTask(row);
        // The content request was sent a moment ago and the event loop has not run since, so the
        // task cannot have its content yet.
        QCOMPARE(m_rig->router->currentDisplayName(), CourseTask::SceneName);
        QTRY_VERIFY(task->hasContent());

        task->startTask(row);
        QCOMPARE(m_rig->router->currentDisplayName(), screen);
        // The row changes to started at once, without waiting for the server to confirm it.
        QCOMPARE(task->tasks()->task(row).state, 1);
        const QString sceneId = "QXCourse_PreA_Lesson 2_" + key + "_13800138000";
        SceneNode *node = m_rig->router->currentScreen();
        // The practice screen is one of two types, and the cast tells which; the else branch then
        // insists on the other.
        if (auto *readAfter = qobject_cast<ReadAfterScene *>(node)) {
            QCOMPARE(readAfter->backNodeName(), CourseTask::SceneName);
            QCOMPARE(readAfter->model()->sceneId(), sceneId);
            QCOMPARE(readAfter->sentenceCount(), lines);
            QCOMPARE(readAfter->model()->itemAt(0)->englishText, firstEnglish);
        } else {
            auto *dialog = qobject_cast<DialogScene *>(node);
            QVERIFY(dialog);
            QCOMPARE(dialog->backNodeName(), CourseTask::SceneName);
            QCOMPARE(dialog->sceneId(), sceneId);
            // Two lines of two roles make one pair, the teacher speaking first.
            QCOMPARE(dialog->pairCount(), lines / 2);
            QCOMPARE(dialog->teacherRole(), firstRole);
        }
        // The press made before the content arrived falls under this count too: had it sent a
        // state, there could be two requests.
        QTRY_COMPARE(m_rig->server.requestCount(CourseRig::StatePath), 1);
        QCOMPARE(m_rig->server.requests(CourseRig::StatePath).first().json(),
                 (QJsonObject{{"userId", "13800138000"},
                              {"rank", "PreA"},
                              {"courseId", "Lesson 2"},
                              {"task", key},
                              {"state", 1}}));
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("contentArrives");
        QTest::addColumn<QJsonValue>("states");
        QTest::addColumn<int>("reported"); // -1: nothing reported
        // The states of this row are not used, since its content never arrives.
        QTest::newRow("before any content") << false << QJsonValue(QJsonObject{}) << -1;
        QTest::newRow("without states") << true << QJsonValue(QJsonValue::Undefined) << -1;
        QTest::newRow("states without values") << true << QJsonValue(QJsonObject{}) << -1;
        // Any mean between 0 and 2 is reported as 1.
        QTest::newRow("one started")
            << true << QJsonValue(QJsonObject{{"words", 1}, {"sentence", 0}}) << 1;
        QTest::newRow("all finished")
            << true
            << QJsonValue(
                   QJsonObject{{"words", 2}, {"sentence", 2}, {"dialogA", 2}, {"dialogB", 2}})
            << 2;
    }
    void leaving()
    {
        QFETCH(bool, contentArrives);
        QFETCH(QJsonValue, states);
        QFETCH(int, reported);
        if (contentArrives) {
            scriptContent(content(states));
        } else {
            // A held reply keeps the request open, so the screen is left while still loading.
            m_rig->server.setReply(CourseRig::ContentPath, Reply::hold());
        }
        CourseTask *task = openTask();
        // The spy has to be connected before releaseBack(), which emits the signal while it runs.
        QSignalSpy updates(task, &CourseTask::update_course_card);
        if (contentArrives) {
            QTRY_VERIFY(task->hasContent());
        }
        task->releaseBack();
        QCOMPARE(m_rig->router->currentDisplayName(), QStringLiteral("CourseHome"));
        // Checking the count first means updates.first() below is not called on an empty list.
        QCOMPARE(updates.size(), reported < 0 ? 0 : 1);
        if (reported >= 0) {
            QCOMPARE(updates.first(), (QVariantList{"PreA", "Lesson 2", reported}));
        }
        // The screen is taken down later, from the event loop, so the pointer in task must not be
        // used from here on.
        QTRY_VERIFY(!m_rig->router->screens()->find(CourseTask::SceneName));
    }

    void returningFromAPracticeRefreshes()
    {
        scriptContent(content(QJsonObject{{"words", 0}}));
        CourseTask *task = openTask();
        QTRY_VERIFY(task->hasContent());
        task->startTask(0);
        // Waits for the start to reach the server before its answer changes, so the two steps
        // cannot overlap.
        QTRY_COMPARE(m_rig->server.requestCount(CourseRig::StatePath), 1);
        // Meanwhile the server has finished the task.
        scriptContent(content(QJsonObject{{"words", 2}}));
        QTRY_VERIFY(!m_rig->server.requests(CourseRig::ContentPath).isEmpty());
        // The number so far is the baseline; the return has to push it higher.
        const int before = m_rig->server.requestCount(CourseRig::ContentPath);
        auto *readAfter = qobject_cast<ReadAfterScene *>(m_rig->router->currentScreen());
        QVERIFY(readAfter);
        readAfter->releaseBack();
        QCOMPARE(m_rig->router->currentDisplayName(), CourseTask::SceneName);
        QTRY_VERIFY(m_rig->server.requestCount(CourseRig::ContentPath) > before);
        // Starting the task set the row to 1, so a 2 can only have come from the refreshed
        // content.
        QTRY_COMPARE(task->tasks()->task(0).state, 2);
    }

    void unitIdsKeepTheirSpaces()
    {
        scriptContent(content(QJsonObject{}));
        CourseTask *task = openTask(QStringLiteral("Unit 3 part 1"));
        QTRY_VERIFY(task->hasContent());
        // Row 1 is the sentence task, which gives the key "sentence" in the id below.
        task->startTask(1);
        auto *readAfter = qobject_cast<ReadAfterScene *>(m_rig->router->currentScreen());
        QVERIFY(readAfter);
        QCOMPARE(readAfter->model()->sceneId(),
                 QStringLiteral("QXCourse_PreA_Unit 3 part 1_sentence_13800138000"));
    }
};

// The tests show real screens and wait on replies, so they need the application object and event
// loop that this macro sets up.
QTEST_MAIN(TestCourseTask)
#include "tst_coursetask.moc"
