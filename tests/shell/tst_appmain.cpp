/*
 * Drives the router through display(), tab presses, host events raised on a fake plugin and
 * signals emitted by screens, then compares the visible screens, the tab bar, the banner and the
 * stored user settings. Every case gets its own settings, constants, host and router, while one
 * scripted server and one temporary folder serve the whole run. A reply is scripted before the
 * request it answers, and the waiting checks keep the event loop turning until it has arrived.
 * Expected log lines are announced before the action that writes them.
 */
#include "AlertPanel.h"
#include "CommandBar.h"
#include "ContentTarget.h"
#include "FakeAppPlugin.h"
#include "FreePort.h"
#include "ImageContainer.h"
#include "ImageTranImageContainer.h"
#include "ImageTrans.h"
#include "ImageTrim.h"
#include "LoadState.h"
#include "PhotoCropTarget.h"
#include "QXLoginVerify.h"
#include "PracticeScreen.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "SceneNode.h"
#include "SceneNodeModel.h"
#include "ScreenCatalog.h"
#include "ScriptedHttpServer.h"
#include "appmain.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using C = QXConstants;

// The main window's routing: which screen and tab bar show, how practices
// start, what the host's events do and how the user-info request ends,
// without any view and over real HTTP to a scripted server.
class TestAppMain : public QObject
{
    Q_OBJECT

    // A photo crop screen whose hand-over fails at once, as the real one does
    // with a photo it cannot read.
    class FailingTrim : public SceneNode, public PhotoCropTarget
    {
    public:
        using SceneNode::SceneNode;
        // The order matters: returnMain() shows a screen, and showing a screen hides the banner,
        // so an error raised first would be gone at once.
        void _editImage(const QVariantMap &) override
        {
            mainWindow()->returnMain();
            mainWindow()->displayError(QStringLiteral("图片加载失败"));
        }
        // Two fixed items in a known order, which photoParseResults() expects to find again in the
        // record handed to the selector.
        QList<QByteArray> imageItems() const override { return {"jpeg-1", "jpeg-2"}; }
    };

    // A content selector that keeps the record the router hands it.
    class RecordingSelector : public SceneNode, public ContentTarget
    {
    public:
        using SceneNode::SceneNode;
        // Keeps the last record only; a second hand-over replaces the first.
        void updateContent(const QVariantMap &record) override { content = record; }
        QVariantMap content;
    };

    // The router comes last among these members because it is given plain pointers to the
    // constants, the settings and the host. Members are destroyed in reverse order, so it goes
    // before the things it points to.
    ScriptedHttpServer m_server;
    QTemporaryDir m_dataDir;
    std::unique_ptr<QXConstants> m_constants;
    std::unique_ptr<QXClientConf> m_conf;
    std::unique_ptr<FakeAppPlugin> m_host;
    std::unique_ptr<appmain> m_router;

    // Replaces the router and the host but keeps the settings and constants, so whatever a case
    // has already stored in m_conf is there for the new router. Without a host the router gets a
    // null pointer.
    appmain &makeRouter(bool withHost, ScreenFactory screens = ScreenCatalog::screens())
    {
        // The old router goes first, since it still points to the host that the next line deletes.
        m_router.reset();
        m_host.reset(withHost ? new FakeAppPlugin : nullptr);
        m_router = std::make_unique<appmain>(m_conf.get(), m_host.get(), std::move(screens),
                                             m_constants.get());
        return *m_router;
    }
    // The reference is good only until the next makeRouter() call.
    appmain &router() { return *m_router; }

    // A started router with a host and the crop screen above, on the library tab.
    void startOnTheLibraryWithFailingTrim()
    {
        ScreenFactory screens = ScreenCatalog::screens();
        screens.add(C::QXIMAGETRIM_SCENE_NAME, C::QXIMAGETRIM_SCENE_PATH,
                    ScreenFactory::Lifetime::Kept,
                    [](appmain &main) { return new FailingTrim(&main); });
        screens.add(C::QXCONTENTSELECTOR_SCENE_NAME, C::QXCONTENTSELECTOR_SCENE_PATH,
                    ScreenFactory::Lifetime::Kept,
                    [](appmain &main) { return new RecordingSelector(&main); });
        makeRouter(true, std::move(screens));
        router().start();
        // Pressing the tab, unlike display(), also makes it the active one, so a later
        // returnMain() ends on the library.
        router().commandBar()->pressTab(CommandBar::SCENE);
    }

    // Names of the visible screens.
    QStringList visibleScreens() const
    {
        // The names follow the order of the screens model. Returning a list lets a comparison
        // catch two screens showing at once as well as none.
        QStringList names;
        for (SceneNode *node : m_router->screens()->nodes()) {
            if (node->isVisible()) {
                names.append(node->name());
            }
        }
        return names;
    }

    // The server outlives the single case and init() clears only its recorded requests, so a case
    // that depends on the answer scripts its own.
    void replyUserInfo(const ScriptedHttpServer::Reply &reply)
    {
        m_server.setReply("/logic/user/getUserInfo", reply);
    }

private slots:
    // A failure here stops the run before the first case, as every case needs the server's address
    // and the folder.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        QVERIFY(m_dataDir.isValid());
    }

    // Runs before every case and every data row. The folder and the server address are set before
    // the router is built, so it starts with complete settings.
    void init()
    {
        m_constants = std::make_unique<QXConstants>();
        m_conf = std::make_unique<QXClientConf>();
        m_conf->setDataDirectory(m_dataDir.path());
        m_conf->setQXLogicServerUrl(m_server.baseUrl().toString());
        makeRouter(true);
        // The server still holds the requests of earlier cases; clearing them lets a case count
        // from zero.
        m_server.clearRequests();
    }

    // Runs after failed cases too. The router goes first because it points to the other three
    // objects.
    void cleanup()
    {
        m_router.reset();
        m_host.reset();
        m_conf.reset();
        m_constants.reset();
    }

    // The tester watches the model's signals while screens are added and removed, and reports a
    // broken rule as a test failure. Home and mine remain at the end, while the created code
    // screen has left the list, hence a count of 2.
    void screensListIsAWellBehavedModel()
    {
        QAbstractItemModelTester tester(router().screens(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        router().display(C::QXHOME_SCENE_NAME);
        router().display(C::QXMINE_SCENE_NAME);
        SceneNode *verify = router().createScreen(C::QXLOGINVERIFY_SCENE_NAME);
        router().removeScreen(verify);
        QCOMPARE(router().screens()->count(), 2);
    }

    // The four tab screens show the tab bar and the others do not. The last two rows name screens
    // that display() cannot bring up by itself: nothing is visible then, not even the screen shown
    // before.
    void display_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<bool>("tabBar");

        QTest::newRow("home") << C::QXHOME_SCENE_NAME << QStringList{C::QXHOME_SCENE_NAME} << true;
        QTest::newRow("library") << C::QXSCENE_SCENE_NAME << QStringList{C::QXSCENE_SCENE_NAME}
                                 << true;
        QTest::newRow("course") << C::QXCOURSE_SCENE_NAME << QStringList{C::QXCOURSE_SCENE_NAME}
                                << true;
        QTest::newRow("mine") << C::QXMINE_SCENE_NAME << QStringList{C::QXMINE_SCENE_NAME} << true;
        QTest::newRow("dialog") << C::QXDIALOG_SCENE_NAME << QStringList{C::QXDIALOG_SCENE_NAME}
                                << false;
        QTest::newRow("sign-in") << C::QXLOGIN_SCENE_NAME << QStringList{C::QXLOGIN_SCENE_NAME}
                                 << false;
        QTest::newRow("unknown") << QStringLiteral("Nowhere") << QStringList{} << false;
        // This screen shows only after createScreen() has made it, as
        // removedScreensAreDeletedLater() does.
        QTest::newRow("code screen is not kept")
            << C::QXLOGINVERIFY_SCENE_NAME << QStringList{} << false;
    }

    void display()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, visible);
        QFETCH(bool, tabBar);

        // Two screens and a banner come first, so the checks also prove that display() hides what
        // was there before.
        router().display(C::QXHOME_SCENE_NAME);
        router().display(C::QXREADAFTERSCENE_SCENE_NAME);
        router().displayWarning(QStringLiteral("网络异常"));
        router().display(name);

        QCOMPARE(visibleScreens(), visible);
        QCOMPARE(router().commandBar()->isVisible(), tabBar);
        // The name is recorded even when no screen answers to it, as in the "unknown" row.
        QCOMPARE(router().currentDisplayName(), name);
        QVERIFY(!router().alertPanel()->isVisible()); // display hides the banner
        // display() leaves the active tab alone: in the "library" row the library shows while the
        // active tab is still HOME. Only pressing a tab moves it.
        QCOMPARE(router().commandBar()->activeScene(), CommandBar::HOME);
    }

    // A lookup by name creates the screen on first use, makes the router its parent and returns
    // the same object from then on, also after it has been hidden.
    void routerScreensAreCreatedOnceAndKept()
    {
        SceneNode *first = router().getSceneNodeByName(C::QXDIALOG_SCENE_NAME);
        QVERIFY(first);
        QCOMPARE(first->parent(), &router());
        QCOMPARE(first->name(), C::QXDIALOG_SCENE_NAME);
        QCOMPARE(router().getSceneNodeByName(C::QXDIALOG_SCENE_NAME), first);
        router().display(C::QXDIALOG_SCENE_NAME);
        router().display(C::QXHOME_SCENE_NAME);
        QCOMPARE(router().getSceneNodeByName(C::QXDIALOG_SCENE_NAME), first);
        QCOMPARE(router().screens()->count(), 2);

        // A lookup that fails returns null and adds nothing, so the count stays at 2: the dialog
        // and home.
        QVERIFY(!router().getSceneNodeByName(QStringLiteral("Nowhere")));
        QVERIFY(!router().getSceneNodeByName(C::QXLOGINVERIFY_SCENE_NAME));
        QCOMPARE(router().screens()->count(), 2);
    }

    // Unlike the lookup by name, a lookup by path makes a new screen on every call and puts it at
    // the end of the list.
    void screensByViewPathAreAppendedEachTime()
    {
        SceneNode *a = router().getSceneNodeByPath(C::QXMINE_SCENE_PATH);
        SceneNode *b = router().getSceneNodeByPath(C::QXMINE_SCENE_PATH);
        QVERIFY(a && b && a != b);
        QCOMPARE(router().screens()->nodes().last(), b);
        // The text must match the log line exactly, and the case fails if the line never comes.
        // The same holds for the other announced messages given as plain text.
        QTest::ignoreMessage(QtWarningMsg, "##no screen is drawn by qrc:/nowhere.qml");
        QVERIFY(!router().getSceneNodeByPath(QStringLiteral("qrc:/nowhere.qml")));
    }

    // Removal has two steps: the screen leaves the list at once, but the object lives until the
    // event loop runs. Code still running inside the screen therefore stays valid, while a lookup
    // no longer finds it.
    void removedScreensAreDeletedLater()
    {
        SceneNode *verify = router().createScreen(C::QXLOGINVERIFY_SCENE_NAME);
        router().display(C::QXLOGINVERIFY_SCENE_NAME);
        QVERIFY(verify->isVisible());
        QSignalSpy destroyed(verify, &QObject::destroyed);
        router().removeScreen(verify);
        QCOMPARE(router().screens()->find(C::QXLOGINVERIFY_SCENE_NAME), nullptr);
        // Still zero, as nothing has returned to the event loop yet; the wait on the next line
        // lets the deletion happen.
        QCOMPARE(destroyed.size(), 0);
        QVERIFY(destroyed.wait(1000));
    }

    void returnMain_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("screen");
        // The column is declared as int and Qt Test wants values of exactly that type, hence the
        // casts from the enum.
        QTest::newRow("HOME") << int(CommandBar::HOME) << C::QXHOME_SCENE_NAME;
        QTest::newRow("SCENE") << int(CommandBar::SCENE) << C::QXSCENE_SCENE_NAME;
        QTest::newRow("COURSE") << int(CommandBar::COURSE) << C::QXCOURSE_SCENE_NAME;
        QTest::newRow("MINE") << int(CommandBar::MINE) << C::QXMINE_SCENE_NAME;
    }

    // returnMain() goes to the screen of the active tab. The dialog shown in between hides the tab
    // bar but does not change that tab, so both the screen and the bar come back.
    void returnMain()
    {
        QFETCH(int, tab);
        QFETCH(QString, screen);
        router().commandBar()->pressTab(tab);
        QCOMPARE(visibleScreens(), QStringList{screen});
        router().display(C::QXDIALOG_SCENE_NAME);
        QVERIFY(!router().commandBar()->isVisible());
        router().returnMain();
        QCOMPARE(visibleScreens(), QStringList{screen});
        QVERIFY(router().commandBar()->isVisible());
    }

    // Hiding the bar touches neither the visible screen nor the active tab, so the bar can be
    // brought back without another display().
    void commandBarCanBeHiddenOnATabScreen()
    {
        router().display(C::QXSCENE_SCENE_NAME);
        router().hideCommandBar();
        QVERIFY(!router().commandBar()->isVisible());
        QCOMPARE(visibleScreens(), QStringList{C::QXSCENE_SCENE_NAME});
        router().displayCommandBar();
        QVERIFY(router().commandBar()->isVisible());
    }

    // The type is matched exactly: DIALOG and TEXT open the dialog, the other types here open the
    // read-after screen, and so does "dialog" in lower case.
    void practiceStart_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("withHost");
        QTest::newRow("DIALOG") << "DIALOG" << C::QXDIALOG_SCENE_NAME << true;
        QTest::newRow("TEXT") << "TEXT" << C::QXDIALOG_SCENE_NAME << true;
        QTest::newRow("WORD") << "WORD" << C::QXREADAFTERSCENE_SCENE_NAME << true;
        QTest::newRow("SENTENCE") << "SENTENCE" << C::QXREADAFTERSCENE_SCENE_NAME << true;
        QTest::newRow("lower-case dialog") << "dialog" << C::QXREADAFTERSCENE_SCENE_NAME << true;
        // Without a host there is nobody to ask for the recording permission, and the practice
        // must start all the same.
        QTest::newRow("no host") << "DIALOG" << C::QXDIALOG_SCENE_NAME << false;
    }

    // Calls the router's slot directly; the signals that lead to it are covered by
    // practiceStartsFromTheScreensThatAskForIt().
    void practiceStart()
    {
        QFETCH(QString, type);
        QFETCH(QString, screen);
        QFETCH(bool, withHost);
        makeRouter(withHost);
        // The screen shown at this moment becomes the practice's way back, so it has to be
        // displayed before the start.
        router().display(C::QXSCENE_SCENE_NAME);

        router()._on_start_practice_scene(QStringLiteral("sc-42"), type);

        // Screens are kept by name, so this lookup returns the object the start has just filled
        // in, not a new one.
        auto *practice = qobject_cast<PracticeScreen *>(router().getSceneNodeByName(screen));
        QVERIFY(practice);
        QCOMPARE(practice->sceneId(), QStringLiteral("sc-42"));
        QCOMPARE(practice->backNodeName(), C::QXSCENE_SCENE_NAME);
        QCOMPARE(visibleScreens(), QStringList{screen});
        QVERIFY(!router().commandBar()->isVisible());
        if (withHost) {
            QCOMPARE(m_host->callCount(QStringLiteral("checkRecordPermission")), 1);
        }

        // The back key ends on the screen the practice came from.
        router().handleBack();
        QCOMPARE(visibleScreens(), QStringList{C::QXSCENE_SCENE_NAME});
    }

    // The router listens for the start signal on the first three screens only. On "mine" the
    // signal goes unheard, so the origin stays visible.
    void practiceStartsFromTheScreensThatAskForIt_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("connected");
        QTest::newRow("home") << C::QXHOME_SCENE_NAME << true;
        QTest::newRow("library") << C::QXSCENE_SCENE_NAME << true;
        QTest::newRow("selector") << C::QXCONTENTSELECTOR_SCENE_NAME << true;
        QTest::newRow("mine") << C::QXMINE_SCENE_NAME << false;
    }

    void practiceStartsFromTheScreensThatAskForIt()
    {
        QFETCH(QString, origin);
        QFETCH(bool, connected);
        router().display(origin);
        SceneNode *node = router().getSceneNodeByName(origin);
        // The signal is emitted from outside in place of a user's choice, and the switch has
        // happened by the time the emit returns, so no wait is needed.
        emit node->start_practice_scene(QStringLiteral("sc-7"), QStringLiteral("WORD"));
        QCOMPARE(visibleScreens(),
                 QStringList{connected ? C::QXREADAFTERSCENE_SCENE_NAME : origin});
    }

    // The way back is taken from the current display name, not from the screen that sent the
    // signal. Without the overwrite it would be the selector itself.
    void selectorOverwriteSetsTheReturnScreen()
    {
        router().display(C::QXCONTENTSELECTOR_SCENE_NAME);
        SceneNode *selector = router().getSceneNodeByName(C::QXCONTENTSELECTOR_SCENE_NAME);
        router().setCurrentDisplayName(C::QXHOME_SCENE_NAME);
        emit selector->start_practice_scene(QStringLiteral("sc-8"), QStringLiteral("DIALOG"));
        auto *dialog =
            qobject_cast<PracticeScreen *>(router().getSceneNodeByName(C::QXDIALOG_SCENE_NAME));
        QCOMPARE(dialog->backNodeName(), C::QXHOME_SCENE_NAME);
    }

    // With no stored user, start() creates the home screen but does not show it, and sends no
    // request. The status bar height is passed on from the host all the same.
    void startWithoutUser()
    {
        router().start();
        QCOMPARE(m_constants->statusBarHeight(), m_host->statusBarHeight);
        // find() only searches the list, so the screen must have been created by start() itself;
        // getSceneNodeByName() would create it and prove nothing.
        QVERIFY(router().screens()->find(C::QXHOME_SCENE_NAME));
        QCOMPARE(visibleScreens(), QStringList{});
        QCOMPARE(router().currentDisplayName(), QString());
        QTest::qWait(50); // nothing is sent, even a little later
        QCOMPARE(m_server.requestCount("/logic/user/getUserInfo"), 0);
    }

    // The user id must be stored before start(), which decides by it whether to show home and ask
    // for the user's record.
    void startWithUser()
    {
        makeRouter(false);
        replyUserInfo(ScriptedHttpServer::Reply::json(
            R"({"retCode":0,"userInfo":{"nickName":"小明","level":"A2","speed":"快速","isTested":true}})"));
        m_conf->setQXUserId(QStringLiteral("13800138000"));
        router().start();
        QCOMPARE(m_constants->statusBarHeight(), -1); // no host, no height
        QCOMPARE(visibleScreens(), QStringList{C::QXHOME_SCENE_NAME});
        // The nickname marks the arrival of the reply. The other fields come from the same reply,
        // so they are compared without another wait.
        QTRY_COMPARE(m_conf->QXNickname(), QStringLiteral("小明"));
        const auto sent = m_server.requests("/logic/user/getUserInfo");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json(), QJsonObject({{"userId", "13800138000"}}));
        QCOMPARE(m_conf->QXUserLevel(), QStringLiteral("A2"));
        QCOMPARE(m_conf->QXUserSpeed(), QStringLiteral("快速"));
        QVERIFY(m_conf->QXUserIsTested());
        QCOMPARE(visibleScreens(), QStringList{C::QXHOME_SCENE_NAME});
    }

    // Each row gives the reply, the exact log line, whether the user is signed out and the text
    // the account check then shows. A dropped connection ignores the body.
    void userInfoFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("signsOut");
        QTest::addColumn<QString>("told");

        // Only the server's answer that it does not know the account signs
        // out; without an answer the stored sign-in stands.
        QTest::newRow("transfer failed")
            << QByteArray() << true << "##getUserInfo request failed with result: 2" << false
            << LoadState::NetworkFailedText;
        QTest::newRow("not json") << QByteArray("<html>502</html>") << false
                                  << "##unexcepted response in getUserInfo request:<html>502</html>"
                                  << false << LoadState::BrokenReplyText;
        QTest::newRow("no retCode")
            << QByteArray(R"({"userInfo":{}})") << false
            << R"(##unexcepted response in getUserInfo request:{"userInfo":{}})" << false
            << LoadState::BrokenReplyText;
        // The only row that signs out. Its last column is empty because the account check does not
        // count as failed here: the server did answer.
        QTest::newRow("account unknown")
            << QByteArray(R"({"retCode":3,"errorMsg":"用户不存在"})") << false
            << "##server failed to getUserInfo request,error: 用户不存在" << true << QString();
    }

    // An older record is stored first, so the last checks can show that a failed request
    // overwrites neither the nickname nor the rest.
    void userInfoFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, message);
        QFETCH(bool, signsOut);
        QFETCH(QString, told);

        replyUserInfo(drop ? ScriptedHttpServer::Reply::drop()
                           : ScriptedHttpServer::Reply::json(body));
        m_conf->setQXUserId(QStringLiteral("13800138000"));
        m_conf->updateUserInfo(QJsonObject{{"nickName", "旧的"}});
        router().display(C::QXHOME_SCENE_NAME);
        QTest::ignoreMessage(QtCriticalMsg, message.toUtf8().constData());
        // Zero says only that the request was started; how it ends shows later in accountCheck(),
        // hence the wait for loading to finish.
        QCOMPARE(router().getUserInfo(), 0);
        QTRY_VERIFY(!router().accountCheck()->isLoading());
        if (signsOut) {
            QCOMPARE(visibleScreens(), QStringList{C::QXLOGIN_SCENE_NAME});
            QVERIFY(!router().commandBar()->isVisible());
            QVERIFY(!router().accountCheck()->isFailed());
        } else {
            QCOMPARE(visibleScreens(), QStringList{C::QXHOME_SCENE_NAME});
            QVERIFY(router().commandBar()->isVisible());
            // The text tells a failed transfer from a reply that could not be used, while the
            // screen and the sign-in stay the same in both.
            QCOMPARE(router().accountCheck()->failureText(), told);
            QCOMPARE(m_conf->QXUserId(), QStringLiteral("13800138000"));
        }
        QCOMPARE(m_conf->QXNickname(), QStringLiteral("旧的")); // nothing stored is lost
        QCOMPARE(m_conf->QXUserInfo(), QJsonObject({{"nickName", "旧的"}}));
    }

    void offlineStartStaysSignedInAndRetries()
    {
        // Nothing listens at the server's address: home, signed in, the
        // offline notice; "重试" once the server is back reads the record.
        makeRouter(false);
        // A port that was free a moment ago, so the first request finds no listener and the second
        // server can take the same address afterwards.
        const auto port = quint16(koutou::test::freeLoopbackPort());
        QVERIFY(port != 0);
        ScriptedHttpServer later;
        // The address is changed after the router was built and still counts for the request that
        // start() sends.
        m_conf->setQXLogicServerUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
        m_conf->setQXUserId(QStringLiteral("13800138000"));
        // Only the beginning of the line is matched, which leaves the result number open.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression("^##getUserInfo request failed with result: "));
        router().start();
        QTRY_VERIFY(router().accountCheck()->isFailed());
        QCOMPARE(visibleScreens(), QStringList{C::QXHOME_SCENE_NAME});
        QCOMPARE(router().accountCheck()->failureText(), LoadState::NetworkFailedText);

        QVERIFY(later.start(port));
        // The reply is in place before the retry; no other request is sent between the server's
        // start and the press.
        later.setReply(
            "/logic/user/getUserInfo",
            ScriptedHttpServer::Reply::json(R"({"retCode":0,"userInfo":{"nickName":"小明"}})"));
        router().accountCheck()->pressRetry();
        QTRY_COMPARE(m_conf->QXNickname(), QStringLiteral("小明"));
        QVERIFY(!router().accountCheck()->isFailed());
        QCOMPARE(visibleScreens(), QStringList{C::QXHOME_SCENE_NAME});
    }

    // Starts on the course screen, because on home an unwanted jump to home would go unnoticed.
    void userInfoSuccessKeepsTheScreen()
    {
        replyUserInfo(
            ScriptedHttpServer::Reply::json(R"({"retCode":0,"userInfo":{"nickName":"阿华"}})"));
        router().display(C::QXCOURSE_SCENE_NAME);
        // The spy is set up before the request so that it cannot miss the signal, which marks the
        // reply as stored.
        QSignalSpy stored(m_conf.get(), &QXClientConf::QXUserInfoChanged);
        QCOMPARE(router().getUserInfo(), 0);
        QVERIFY(stored.wait(5000));
        QCOMPARE(m_conf->QXUserInfo(), QJsonObject({{"nickName", "阿华"}}));
        QCOMPARE(visibleScreens(), QStringList{C::QXCOURSE_SCENE_NAME});
    }

    // Covers the two refusals that getUserInfo() reports at once through its return value: a
    // request already under way and an empty server address.
    void userInfoThatCannotStart()
    {
        // Holding the reply keeps the first request open, so the second call is sure to meet it
        // and gets ErrorBusy.
        m_server.setReply("/logic/user/getUserInfo", ScriptedHttpServer::Reply::hold());
        router().display(C::QXHOME_SCENE_NAME);
        QCOMPARE(router().getUserInfo(), 0);
        QTest::ignoreMessage(QtCriticalMsg, "An error occurred in the getUserInfo HTTP request.");
        QCOMPARE(router().getUserInfo(), int(QXHttpRequest::ErrorBusy));
        // The request has to reach the server before it can be released, so this wait comes first.
        QTRY_COMPARE(m_server.heldCount(), 1);
        m_server.releaseHeld(ScriptedHttpServer::Reply::json(R"({"retCode":0,"userInfo":{}})"));

        m_conf->setQXLogicServerUrl(QString());
        // A new router starts without the earlier request, so the second refusal comes from the
        // address and not from being busy.
        makeRouter(false);
        router().display(C::QXHOME_SCENE_NAME);
        QTest::ignoreMessage(QtCriticalMsg, "An error occurred in the getUserInfo HTTP request.");
        QCOMPARE(router().getUserInfo(), int(QXHttpRequest::ErrorInvalidUrl));
        QCOMPARE(visibleScreens(), QStringList{C::QXHOME_SCENE_NAME}); // nothing else happens
    }

    // Starts signed out. The phone number in the host's event becomes the user id, home appears at
    // once, and the record is then requested under that same number.
    void loginPassed()
    {
        replyUserInfo(
            ScriptedHttpServer::Reply::json(R"({"retCode":0,"userInfo":{"nickName":"小红"}})"));
        router().start();
        m_host->raise(AppPlugin::LoginPassed, {{"phoneNumber", "13900139000"}});
        QCOMPARE(m_conf->QXUserId(), QStringLiteral("13900139000"));
        QCOMPARE(visibleScreens(), QStringList{C::QXHOME_SCENE_NAME});
        QTRY_COMPARE(m_conf->QXNickname(), QStringLiteral("小红"));
        QCOMPARE(m_server.requests("/logic/user/getUserInfo").first().json().value("userId"),
                 QJsonValue("13900139000"));
    }

    // The host's event creates the code screen, hands it the number and shows it, without a
    // request to the server.
    void loginVerify()
    {
        router().start();
        m_host->raise(AppPlugin::LoginVerify, {{"phoneNumber", "13700137000"}});
        // find() is used because this screen is not created by a lookup: it is there only if the
        // event made it.
        auto *verify = qobject_cast<QXLoginVerify *>(
            router().screens()->find(C::QXLOGINVERIFY_SCENE_NAME));
        QVERIFY(verify);
        QCOMPARE(verify->phoneNumber(), QStringLiteral("13700137000"));
        QCOMPARE(visibleScreens(), QStringList{C::QXLOGINVERIFY_SCENE_NAME});

        // Leaving the code screen by the back key shows the phone-number screen.
        QSignalSpy destroyed(verify, &QObject::destroyed);
        // The screen deals with the back key itself, so the host is not told. It is also removed
        // from the router, and its deletion follows from the event loop.
        router().handleBack();
        QCOMPARE(visibleScreens(), QStringList{C::QXLOGIN_SCENE_NAME});
        QVERIFY(destroyed.wait(1000));
        QCOMPARE(m_host->callCount(QStringLiteral("QXOnBack")), 0);
    }

    // An empty message means that the event is ignored without an announced log line: a document
    // closed without a type, or with a type the router does not act on.
    void malformedHostEvents_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("message");

        QTest::newRow("image without mode")
            << QString(AppPlugin::GetImageDone) << QVariantMap{{"ImageData", QByteArray("x")}}
            << "##invalid imageinfo";
        // The mode is present but is a number; it is not converted to text, and the event is
        // refused like one without a mode.
        QTest::newRow("image with number mode")
            << QString(AppPlugin::GetImageDone) << QVariantMap{{"CameraMode", 3}}
            << "##invalid imageinfo";
        QTest::newRow("image empty record")
            << QString(AppPlugin::GetImageDone) << QVariantMap{} << "##invalid imageinfo";
        QTest::newRow("passed without number")
            << QString(AppPlugin::LoginPassed) << QVariantMap{} << "##invalid logininfo";
        QTest::newRow("passed with list")
            << QString(AppPlugin::LoginPassed) << QVariantMap{{"phoneNumber", QVariantList{1}}}
            << "##invalid logininfo";
        QTest::newRow("verify without number")
            << QString(AppPlugin::LoginVerify) << QVariantMap{{"phone", "1"}}
            << "##invalid logininfo";
        QTest::newRow("document without type")
            << QString(AppPlugin::DisplayPrivateFinish) << QVariantMap{} << QString();
        QTest::newRow("other document") << QString(AppPlugin::DisplayPrivateFinish)
                                        << QVariantMap{{"docType", "PRIVACY"}} << QString();
        QTest::newRow("unknown event")
            << QStringLiteral("QXSomething") << QVariantMap{} << "##unknown host event QXSomething";
    }

    // A refused event must leave no trace: the same screen, no new screens and the same user id.
    void malformedHostEvents()
    {
        QFETCH(QString, event);
        QFETCH(QVariantMap, info);
        QFETCH(QString, message);

        m_conf->setQXUserId(QStringLiteral("13800138000"));
        // The request sent by start() stays unanswered, so no late reply can write a log line or
        // change the screen during the checks.
        replyUserInfo(ScriptedHttpServer::Reply::hold());
        router().start();
        router().display(C::QXSCENE_SCENE_NAME);
        // Counted after the library has been shown, as showing it for the first time adds it to
        // the list.
        const int screens = router().screens()->count();
        if (!message.isEmpty()) {
            // An unknown event is logged as a warning, a known event with unusable contents as
            // critical, and the expected level has to match as well.
            QTest::ignoreMessage(event.startsWith("QXSome") ? QtWarningMsg : QtCriticalMsg,
                                 message.toUtf8().constData());
        }
        m_host->raise(event, info);
        QCOMPARE(visibleScreens(), QStringList{C::QXSCENE_SCENE_NAME});
        QCOMPARE(router().screens()->count(), screens);
        QCOMPARE(m_conf->QXUserId(), QStringLiteral("13800138000"));
    }

    // Mine is shown without its tab being pressed: the active tab stays COURSE, so a later
    // returnMain() would go to the course screen and not to mine.
    void agreementClosedInMine()
    {
        router().start();
        router().commandBar()->pressTab(CommandBar::COURSE);
        router().display(C::QXDIALOG_SCENE_NAME);
        m_host->raise(AppPlugin::DisplayPrivateFinish, {{"docType", "AGREEMENT_IN_MINE"}});
        QCOMPARE(visibleScreens(), QStringList{C::QXMINE_SCENE_NAME});
        QCOMPARE(router().commandBar()->activeScene(), CommandBar::COURSE);
    }

    // Cancelling ends on the screen of the active tab, which is the library here because its tab
    // was pressed before the crop screen was shown.
    void cameraCancelled()
    {
        router().start();
        router().commandBar()->pressTab(CommandBar::SCENE);
        router().display(C::QXIMAGETRIM_SCENE_NAME);
        m_host->raise(AppPlugin::GetImageCancel, {});
        QCOMPARE(visibleScreens(), QStringList{C::QXSCENE_SCENE_NAME});
    }

    // Photos for translation go to one screen; those for words and for dialogs share the crop
    // screen, which tells them apart by the mode it keeps.
    void photosGoToTheirScreens_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("screen");
        QTest::newRow("translate") << "TRANSLATE" << C::QXIMAGETRANS_SCENE_NAME;
        QTest::newRow("word") << "WORD" << C::QXIMAGETRIM_SCENE_NAME;
        QTest::newRow("dialog") << "DIALOG" << C::QXIMAGETRIM_SCENE_NAME;
    }

    void photosGoToTheirScreens()
    {
        QFETCH(QString, mode);
        QFETCH(QString, screen);
        router().start();
        // A photo the screens can decode, so that they keep it.
        QByteArray jpeg;
        // The buffer has to be open for writing before the image is saved into it.
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        QImage photo(8, 8, QImage::Format_RGB32);
        // A new QImage has undefined pixels until it is filled.
        photo.fill(Qt::white);
        photo.save(&out, "JPG");
        const QVariantMap info{{"CameraMode", mode},
                               {"ImageData", jpeg},
                               {"isMultiSelectMode", false},
                               {"ImageNum", 0}};
        m_host->raise(AppPlugin::GetImageDone, info);
        QCOMPARE(visibleScreens(), QStringList{screen});
        // The screen shows the photo it was handed.
        SceneNode *node = router().getSceneNodeByName(screen);
        // The two screens have no common way to show their photo, so each is checked by its own
        // means: the size of 8 by 8 on one, the presence of an image and the mode on the other.
        if (auto *trans = qobject_cast<ImageTrans *>(node)) {
            QCOMPARE(trans->imageContainer()->imageSize(), photo.size());
        } else {
            auto *trim = qobject_cast<ImageTrim *>(node);
            QVERIFY(trim);
            QVERIFY(trim->imageContainer()->hasImage());
            QCOMPARE(trim->cameraMode(), mode);
        }
    }

    // The router must show the crop screen before it hands the photo over. The other way round,
    // its display() would come after the failure, hide the error and leave the crop screen
    // standing.
    void photoHandOverThatFailsAtOnceHasTheLastWord()
    {
        startOnTheLibraryWithFailingTrim();
        // No image data is needed, since FailingTrim ignores what it is given.
        m_host->raise(AppPlugin::GetImageDone, {{"CameraMode", "WORD"}});
        QCOMPARE(visibleScreens(), QStringList{C::QXSCENE_SCENE_NAME});
        QVERIFY(router().alertPanel()->isVisible());
        QCOMPARE(router().alertPanel()->errorText(), QStringLiteral("图片加载失败"));
    }

    // A null result gets the busy warning; a result without any items gets the recognition
    // warning. One non-empty inner list is enough to go on: [[],["pear"]] opens the selector,
    // while [[],[]] does not.
    void photoParseResults_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty = null
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("warning");

        QTest::newRow("none") << QByteArray() << C::QXSCENE_SCENE_NAME << "服务器繁忙";
        QTest::newRow("empty items") << QByteArray(R"({"contentItems":[],"imagesURLs":[]})")
                                     << C::QXSCENE_SCENE_NAME << "图片识别失败";
        QTest::newRow("no items key")
            << QByteArray(R"({"imagesURLs":[]})") << C::QXSCENE_SCENE_NAME << "图片识别失败";
        QTest::newRow("items not a list")
            << QByteArray(R"({"contentItems":"a"})") << C::QXSCENE_SCENE_NAME << "图片识别失败";
        QTest::newRow("nothing in one photo")
            << QByteArray(R"({"contentItems":[[]],"imagesURLs":["u1"]})") << C::QXSCENE_SCENE_NAME
            << "图片识别失败";
        QTest::newRow("nothing in two photos")
            << QByteArray(R"({"contentItems":[[],[]],"imagesURLs":["u1","u2"]})")
            << C::QXSCENE_SCENE_NAME << "图片识别失败";
        QTest::newRow("something in the second photo")
            << QByteArray(R"({"contentItems":[[],["pear"]],"imagesURLs":["u1","u2"]})")
            << C::QXCONTENTSELECTOR_SCENE_NAME << QString();
        QTest::newRow("two photos")
            << QByteArray(
                   R"({"contentItems":[["apple"],["pear","plum"]],"imagesURLs":["u1","u2"]})")
            << C::QXCONTENTSELECTOR_SCENE_NAME << QString();
    }

    // Emits the crop screen's result signal by hand and follows it to the library with a warning,
    // or to the selector with the finished record.
    void photoParseResults()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, screen);
        QFETCH(QString, warning);

        startOnTheLibraryWithFailingTrim();
        SceneNode *trim = router().getSceneNodeByName(C::QXIMAGETRIM_SCENE_NAME);
        router().display(C::QXIMAGETRIM_SCENE_NAME);

        // A default JSON document would turn into an empty object, so the "none" row needs an
        // explicit null to be a case of its own.
        const QJsonValue contentInfo = content.isEmpty()
                                           ? QJsonValue(QJsonValue::Null)
                                           : QJsonValue(QJsonDocument::fromJson(content).object());
        emit trim->content_items_generated(contentInfo, QStringLiteral("WORD"));

        QCOMPARE(visibleScreens(), QStringList{screen});
        QCOMPARE(router().alertPanel()->isVisible(), !warning.isEmpty());
        if (!warning.isEmpty()) {
            QVERIFY(router().alertPanel()->noticeVisible());
            QCOMPARE(router().alertPanel()->noticeText(), warning);
            // The remaining checks concern the hand-over, which does not take place after a
            // warning.
            return;
        }
        // RecordingSelector has no Q_OBJECT macro of its own, so qobject_cast cannot be used for
        // it.
        auto *selector = dynamic_cast<RecordingSelector *>(
            router().getSceneNodeByName(C::QXCONTENTSELECTOR_SCENE_NAME));
        QVERIFY(selector);
        const QVariantMap record = selector->content;
        // The result is passed on whole, empty inner lists included, so its entries still line up
        // with the photos.
        QCOMPARE(record.value("Content").toJsonObject(), contentInfo.toObject());
        QCOMPARE(record.value("CameraMode").toString(), QStringLiteral("WORD"));
        // The photos do not come with the signal: the router collects them from the crop screen
        // through imageItems(), in the same order.
        QCOMPARE(record.value("ImageItems").toList(),
                 (QVariantList{QByteArray("jpeg-1"), QByteArray("jpeg-2")}));
    }

    // On a tab screen the key goes to the host if there is one, and the screen stays. The photo
    // screen handles it by returning to the active tab, and the host hears nothing.
    void backKey_data()
    {
        QTest::addColumn<bool>("withHost");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("hostBacks");
        QTest::addColumn<QString>("after");

        QTest::newRow("tab screen, host")
            << true << C::QXHOME_SCENE_NAME << 1 << C::QXHOME_SCENE_NAME;
        QTest::newRow("tab screen, no host")
            << false << C::QXMINE_SCENE_NAME << 0 << C::QXMINE_SCENE_NAME;
        QTest::newRow("photo screen, host")
            << true << C::QXIMAGETRANS_SCENE_NAME << 0 << C::QXCOURSE_SCENE_NAME;
        // The phone-number screen hands its back key to the host itself.
        QTest::newRow("sign-in, host")
            << true << C::QXLOGIN_SCENE_NAME << 1 << C::QXLOGIN_SCENE_NAME;
    }

    void backKey()
    {
        QFETCH(bool, withHost);
        QFETCH(QString, screen);
        QFETCH(int, hostBacks);
        QFETCH(QString, after);

        makeRouter(withHost);
        // COURSE is made the active tab, but no row displays the course screen, so a return to the
        // active tab cannot be mistaken for staying put.
        router().commandBar()->pressTab(CommandBar::COURSE);
        router().display(screen);
        router().handleBack();
        // m_host is null in the row without a host, so there is nothing to count calls on.
        if (withHost) {
            QCOMPARE(m_host->callCount(QStringLiteral("QXOnBack")), hostBacks);
        }
        QCOMPARE(visibleScreens(), QStringList{after});
    }
};

// Runs with a core application only, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(TestAppMain)
#include "tst_appmain.moc"
