/*
 * Checks that nothing of one learner reaches another when the app keeps its screens across a
 * sign-out. A single server and a single app live through the whole run, and the screen pointers
 * fetched during A's turn are used again for B. The app is driven through its screens, while
 * list() asks the server directly for either learner, so A's data can be looked at while B is
 * signed in. Taking A's scene id and report ids before the sign-out is essential, as the later
 * checks compare against them.
 */
#include "ActionPanel.h"
#include "AudioPanel.h"
#include "ContentItems.h"
#include "ContentSelector.h"
#include "ConversationPractice.h"
#include "DialogScene.h"
#include "DialogSceneActionPanel.h"
#include "ImageTrim.h"
#include "KoutouServerProcess.h"
#include "Mine.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXHhome.h"
#include "QXLogin.h"
#include "QXLoginVerify.h"
#include "QXSceneModel.h"
#include "ReadAfterScene.h"
#include "RecordContentItems.h"
#include "RecordScene.h"
#include "ReportItem.h"
#include "Scene.h"
#include "SceneCard.h"
#include "SceneCardModel.h"
#include "SceneNodeModel.h"
#include "ScenePager.h"
#include "SelectPanel.h"
#include "ServerRig.h"
#include "TextPageRenderer.h"
#include "TextTopicPopup.h"
#include "UserHistory.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Two learners in one run of the app against the real koutou-server. A
// signs in, has a scene written, opens the library and a drill, signs out;
// B signs in on the same screens and goes through the library, a photo, its
// practice and the history. Every request carries the learner signed in
// then: the server holds nothing of B's under A, and B's history plays.
class TestSecondLearnerE2e : public QObject
{
    Q_OBJECT

    static inline const char *A = "13911110001";
    static inline const char *B = "13922220002";

    // The test runs its own server process because signIn() reads the codes from that process's
    // output.
    KoutouServerProcess m_server;
    std::unique_ptr<ServerRig> m_rig;
    // Holds the app's data for this run. cleanupTestCase() drops the rig first, so the directory
    // outlives the app that writes to it.
    QTemporaryDir m_dataDir;

    // Gives nullptr when the screen of that name is of another class, so a wrong pairing of name
    // and type shows up as a null pointer.
    template<class Screen> Screen *screen(const QString &name)
    {
        return qobject_cast<Screen *>(m_rig->router->getSceneNodeByName(name));
    }

    // Signs the number in with the code the development server logs.
    bool signIn(const QString &number)
    {
        appmain &router = *m_rig->router;
        router.display(QXConstants::QXLOGIN_SCENE_NAME);
        auto *login =
            qobject_cast<QXLogin *>(router.screens()->find(QXConstants::QXLOGIN_SCENE_NAME));
        if (!login) {
            return false;
        }
        // The length of the output before the code is requested. Only what is logged after it is
        // searched, so a code from an earlier sign-in is never picked up.
        const int logged = int(m_server.output().size());
        login->setPhoneText(number);
        // The agreement is accepted before the code is requested.
        login->releaseAgreement(true);
        login->pressGetCode();
        if (!m_rig->settle(
                [&] {
                    return router.currentDisplayName() == QXConstants::QXLOGINVERIFY_SCENE_NAME;
                },
                20000)) {
            return false;
        }
        // The number is part of the pattern, so a code logged for another learner does not match.
        // The four digits are the captured group.
        const QRegularExpression codeLine(
            QStringLiteral("sign-in code for %1: (\\d{4})").arg(number));
        QString code;
        if (!m_rig->settle(
                [&] {
                    // Without a match captured(1) is empty, which keeps the polling going until
                    // the line has been written.
                    code = codeLine.match(QString::fromUtf8(m_server.output().mid(logged)))
                               .captured(1);
                    return !code.isEmpty();
                },
                10000)) {
            return false;
        }
        auto *verify = qobject_cast<QXLoginVerify *>(
            router.screens()->find(QXConstants::QXLOGINVERIFY_SCENE_NAME));
        if (!verify) {
            return false;
        }
        // The whole code goes in at box 0, and no confirm press follows: the complete code is
        // enough to start the check.
        verify->editBox(0, code);
        // Reaching home is not enough; the stored user id must have changed to this number too,
        // since later requests depend on it.
        return m_rig->settle(
                   [&] { return router.currentDisplayName() == QXConstants::QXHOME_SCENE_NAME; },
                   20000) &&
               m_rig->conf.QXUserId() == number;
    }

    // Takes the user id as an argument instead of using the learner signed in. The type is sent
    // only when given: "user" asks for a learner's own scenes, and the history calls leave it out.
    // At most 50 entries come back.
    QJsonArray list(const QString &path, const QString &userId, const QString &type = QString())
    {
        QJsonObject body{{"userId", userId}, {"start", 0}, {"count", 50}};
        if (!type.isEmpty()) {
            body.insert("type", type);
        }
        return m_rig->call(path, body).value("SceneInfoItems").toArray();
    }

    // The key picks what is collected, such as "reportId" for the history. An entry without it
    // adds an empty string, so the result has one item per entry.
    static QStringList ids(const QJsonArray &scenes, const char *key = "scId")
    {
        QStringList found;
        for (const QJsonValue &scene : scenes) {
            found.append(scene.toObject().value(QLatin1String(key)).toString());
        }
        return found;
    }

    static QByteArray page()
    {
        koutou::testing::TextPageRenderer renderer(1000, 300);
        renderer.addLines({"Tom gets up at seven every morning.", "He goes to school by bike."}, 60,
                          60);
        const std::vector<std::uint8_t> jpeg = renderer.jpeg(90);
        // QByteArray copies the bytes, so the result stays valid after the vector is gone.
        return QByteArray(reinterpret_cast<const char *>(jpeg.data()), qsizetype(jpeg.size()));
    }

private slots:
    void initTestCase()
    {
        if (!KoutouServerProcess::isAvailable()) {
            QSKIP("this build has no koutou-server");
        }
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // Made here and not in init(), because the app must stay the same from one learner to the
        // next.
        m_rig = std::make_unique<ServerRig>();
        m_rig->start(m_server.baseUrl());
        // The data directory and the empty user id are set before the router starts, so the app
        // comes up signed out and without data from earlier runs.
        m_rig->conf.setDataDirectory(m_dataDir.path());
        m_rig->conf.setQXUserId(QString());
        m_rig->router->start();
    }

    void cleanupTestCase() { m_rig.reset(); }

    void twoLearnersInOneRun()
    {
        appmain &router = *m_rig->router;

        // A: a scene of A's own, the library and the practice screens made
        // (kept from now on), then A signs out.
        QVERIFY(signIn(A));
        // These pointers serve both learners; that the screens survive the sign-out is what gives
        // the case its point.
        auto *home = screen<QXHhome>(QXConstants::QXHOME_SCENE_NAME);
        auto *dialog = screen<DialogScene>(QXConstants::QXDIALOG_SCENE_NAME);
        auto *readAfter = screen<ReadAfterScene>(QXConstants::QXREADAFTERSCENE_SCENE_NAME);
        QVERIFY(home && dialog && readAfter);
        m_rig->silence(dialog->practice()->avatar()->player());
        m_rig->silence(dialog->practice()->robot()->player());
        m_rig->silence(dialog->practice()->actionPanel()->echoPlayer());
        m_rig->silence(readAfter->avatar()->player());
        m_rig->silence(readAfter->robot()->player());
        m_rig->silence(readAfter->actionPanel()->echoPlayer());
        router.display(QXConstants::QXHOME_SCENE_NAME);
        home->pressTopicEntry();
        home->topicPopup()->editText(QStringLiteral("buying a train ticket"));
        home->topicPopup()->pressCreate();
        // Writing the scene takes the server a while. The hint is awaited along with the screen,
        // so the dialog has its first line before its id is read.
        QVERIFY(m_rig->settle([&] {
            return router.currentDisplayName() == QXConstants::QXDIALOG_SCENE_NAME &&
                   dialog->practice()->hint().has_value();
        }));
        const QString scenesOfA = dialog->sceneId();
        dialog->pressBack();
        auto *library = screen<Scene>(QXConstants::QXSCENE_SCENE_NAME);
        router.display(QXConstants::QXSCENE_SCENE_NAME);
        QVERIFY(m_rig->settle([&] { return library->pager()->cards()->cardCount() > 0; }));
        // Shows that the query does find A's scene, which gives weight to its absence from B's
        // lists later on.
        QVERIFY(ids(list("/logic/content/getRecommendScene", A, "user")).contains(scenesOfA));
        // Kept for the end, when A's history must still hold exactly these reports in this order.
        const QStringList historyOfA =
            ids(list("/logic/content/getPracticeHistory", A), "reportId");
        screen<Mine>(QXConstants::QXMINE_SCENE_NAME)->logout();
        QCOMPARE(router.currentDisplayName(), QXConstants::QXLOGIN_SCENE_NAME);

        // B on the same kept screens.
        QVERIFY(signIn(B));
        router.display(QXConstants::QXSCENE_SCENE_NAME);
        // Cards alone would prove nothing, as the kept screen already had some from A's visit; the
        // pager must have finished loading too.
        QVERIFY(m_rig->settle([&] {
            return !library->pager()->isLoading() && library->pager()->cards()->cardCount() > 0;
        }));
        // B has no scene of A's to see or delete: B's own list is empty, so
        // the library shows the recommended ones.
        QVERIFY(m_rig->settle([&] { return library->contentType() == QLatin1String("system"); }));
        // Goes through every card shown, so a single one left over from A fails the case.
        for (int i = 0; i < library->pager()->cards()->cardCount(); ++i) {
            QVERIFY(library->pager()->cards()->shownAt(i)->scId() != scenesOfA);
        }

        // B's photo becomes B's scene and B's practice.
        m_rig->host.raise("QXGetImageDone", {{"ImageData", page()},
                                             {"CameraMode", "SENTENCE"},
                                             {"isMultiSelectMode", false},
                                             {"ImageNum", 0}});
        auto *trim = qobject_cast<ImageTrim *>(router.currentScreen());
        QVERIFY(trim);
        // The frame covers the whole photo: 1200 units wide and as high as the area.
        trim->selectPanel()->updateRect(QPointF(0, 0), QSizeF(1200, trim->areaHeight()));
        trim->pressConfirm();
        QVERIFY(m_rig->settle([&] { return router.currentDisplayName() == "ContentSelector"; }));
        auto *selector = qobject_cast<ContentSelector *>(router.currentScreen());
        QVERIFY(selector);
        // Nothing is unticked first, so all the sentences found on the page go into the scene.
        selector->pressConfirm();
        QVERIFY(m_rig->settle([&] {
            return router.currentDisplayName() == QXConstants::QXREADAFTERSCENE_SCENE_NAME &&
                   readAfter->sentenceCount() > 0 && !readAfter->isWaiting();
        }));
        // Read only once the drill has its sentences, so it is the id of the photo's scene. It
        // must be in B's own list and missing from A's.
        const QString photoScene = readAfter->sceneId();
        QVERIFY(ids(list("/logic/content/getRecommendScene", B, "user")).contains(photoScene));
        QVERIFY(!ids(list("/logic/content/getRecommendScene", A, "user")).contains(photoScene));

        // B reads the first sentence and goes on to the report.
        const QString english = readAfter->model()->itemAt(0)->englishText;
        readAfter->actionPanel()->audioPanel()->recordReleased();
        QVERIFY(m_rig->speak(readAfter->actionPanel()->recordPanel(), english));
        // Key 0 is the first sentence; waiting for it makes sure the drill is not left before its
        // score is in.
        QVERIFY(m_rig->settle([&] { return readAfter->attempts().contains(0); }));
        // Moves to the last sentence, and one more press opens the report. With two sentences that
        // is one press here and one after the loop.
        while (readAfter->currentIndex() < readAfter->sentenceCount() - 1) {
            readAfter->pressNext();
        }
        readAfter->pressNext();
        // Exactly one, because B had practised nothing before this drill.
        QVERIFY(m_rig->settle(
            [&] { return list("/logic/content/getPracticeHistory", B).size() == 1; }, 20000));
        // Nothing of B's went to A.
        QCOMPARE(ids(list("/logic/content/getPracticeHistory", A), "reportId"), historyOfA);

        // B's history plays B's own recording.
        UserHistory *history = m_rig->openHistoryHeadedBy(photoScene);
        QVERIFY(history);
        SceneCard *entry = history->pager()->cards()->shownAt(0);
        // A press and a release on the same point with desktop mode off: a tap that opens the
        // stored practice.
        entry->setDesktop(false);
        entry->press(QPointF(10, 10), 0);
        entry->release(QPointF(10, 10), 60);
        QVERIFY(m_rig->settle([&] { return router.currentDisplayName() == RecordScene::SceneName; },
                              20000));
        auto *viewer = qobject_cast<RecordScene *>(router.currentScreen());
        QVERIFY(viewer);
        m_rig->silence(viewer->player());
        m_rig->silence(viewer->items()->teacherPlayer());
        QVERIFY(viewer->items()->rowCount() >= 1);
        ReportItem *row = viewer->items()->itemAt(0);
        row->pressPlay();
        // The recording is fetched when play is pressed, and its voice id appears in the cache
        // once it has arrived. Only then is the player expected to run.
        QVERIFY(m_rig->settle([&] { return viewer->hasCached(row->voiceId()); }, 20000, false));
        QVERIFY(viewer->player()->isPlaying());
    }
};

QTEST_MAIN(TestSecondLearnerE2e)
#include "tst_second_learner_e2e.moc"
