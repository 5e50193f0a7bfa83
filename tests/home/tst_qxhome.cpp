/*
 * Runs the home screen inside the app's router against a scripted HTTP server and checks what the
 * learner would see after each step. Each test builds its own HomeRig, so no setting, reply or
 * screen carries over to another test. Tests that wait for a reply script it first, announce any
 * expected log line next, and only then press. Replies arrive through the event loop, so checks
 * right after a press see the waiting state, while outcomes are awaited with the QTRY macros.
 */
#include "AlertPanel.h"
#include "AppPluginRegistry.h"
#include "CommandBar.h"
#include "FakeAppPlugin.h"
#include "FreeTalkScene.h"
#include "PracticeScreen.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHhome.h"
#include "SceneByTextRequest.h"
#include "SceneNodeModel.h"
#include "ScreenCatalog.h"
#include "ScriptedHttpServer.h"
#include "TextTopicPopup.h"
#include "WaitPanel.h"
#include "appmain.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// Lets a Reply travel through the "reply" column and QFETCH of a data-driven test; it has to stand
// at global scope, before the first use.
Q_DECLARE_METATYPE(ScriptedHttpServer::Reply)

namespace {

// Used both to script replies and to count what arrived, so a count of 0 means something only
// while this is the path the client posts to.
const QByteArray CreatePath = "/logic/content/createSceneByText";

// The main window with the app's screens, the seed learner signed in, home
// shown, against a scripted logic server.
struct HomeRig
{
    // The router is given pointers to conf, host and constants. Members are destroyed in reverse
    // order, so these must stay declared before it to outlive it.
    ScriptedHttpServer server;
    QXConstants constants;
    QXClientConf conf;
    FakeAppPlugin host;
    std::unique_ptr<appmain> router;
    // Not owned here: it points into the router's screen list, and is null if no screen of that
    // name and type is found.
    QXHhome *home = nullptr;

    // The nickname is a constructor argument because the greeting is fixed when home is created;
    // setting it on a finished rig would come too late.
    explicit HomeRig(bool withHost = true, const QString &nickname = QString())
    {
        server.start();
        server.setReply("/logic/user/getUserInfo",
                        ScriptedHttpServer::Reply::json(R"({"retCode":0,"userInfo":{}})"));
        conf.setQXLogicServerUrl(server.baseUrl().toString());
        // The layout is 1200 units wide, so 600 pixels give a scale of 0.5, on which the pixel
        // values in popupRules rest.
        conf.updateViewport(QSizeF(600, 1067));
        // Stored before start(), so the app comes up with a learner already signed in.
        conf.setQXUserId(QStringLiteral("13800138000"));
        conf.setQXNickname(nickname);
        router = std::make_unique<appmain>(&conf, withHost ? &host : nullptr,
                                           ScreenCatalog::screens(), &constants);
        router->start();
        home = qobject_cast<QXHhome *>(router->screens()->find(QXConstants::QXHOME_SCENE_NAME));
    }

    // Opens the popup, types the topic and presses create.
    int create(const QString &topic)
    {
        home->pressTopicEntry();
        home->topicPopup()->editText(topic);
        // Attached just before the press, so the result counts this press alone: 1 if the popup
        // accepted it, 0 if the button was disabled.
        QSignalSpy pressed(home->topicPopup(), &TextTopicPopup::createPressed);
        home->topicPopup()->pressCreate();
        return pressed.count();
    }

    // A failed reply opens the popup again, so this holds after a request that could not be sent,
    // but not after one that failed on its way.
    bool inWorkingView() const
    {
        return !home->isWaiting() && !home->waitPanel()->isVisible() &&
               !home->topicPopup()->isOpened() && router->commandBar()->isVisible();
    }
};

} // namespace

// The home screen: the greeting, the entries, the text-topic popup and the
// scene-by-text request with each of its outcomes.
class TestQXHhome : public QObject
{
    Q_OBJECT

private slots:
    void greetingIsSetOnceAtCreation()
    {
        HomeRig anonymous;
        QVERIFY(anonymous.home);
        QCOMPARE(anonymous.home->welcomeText(), QXHhome::DefaultWelcome);
        anonymous.conf.setQXNickname(QStringLiteral("小明"));
        QCOMPARE(anonymous.home->welcomeText(), QXHhome::DefaultWelcome);

        HomeRig known(true, QStringLiteral("小明"));
        QCOMPARE(known.home->welcomeText(), QStringLiteral("Hi 小明\n快来开启今天的练习吧"));
    }

    void layoutFollowsTheScreenHeight()
    {
        HomeRig rig;
        // 600 × 1067 pixels: 2134 units high.
        QCOMPARE(rig.home->cardAreaY(), 2134.0 - 1318.0);
        // The panel is 1000 units high and centred: (2134 - 1000) / 2 = 567.
        QCOMPARE(rig.home->waitPanelY(), (2134.0 - 1000.0) / 2);
        QCOMPARE(rig.home->topicPopup()->scale(), 0.5);
        // A wide window: the layout's column is at most 800 pixels wide.
        rig.conf.updateViewport(QSizeF(1200, 1600));
        // The column is capped at 800 pixels for 1200 units, a scale of 2/3, so 1600 pixels of
        // height are 1600 / (2/3) = 2400 units.
        QCOMPARE(rig.home->cardAreaY(), 2400.0 - 1318.0);
        QCOMPARE(rig.home->topicPopup()->scale(), 800.0 / 1200.0);
        // The teacher always stands on the card area.
        QCOMPARE(rig.home->avatarY() + 720 * rig.home->avatarScale(), rig.home->cardAreaY() + 40);
    }

    void popupRules()
    {
        HomeRig rig;
        TextTopicPopup *popup = rig.home->topicPopup();
        // Drops the calls made while the app started, so the whole list can be compared after the
        // press.
        rig.host.clearCalls();
        rig.home->pressTopicEntry();
        QVERIFY(popup->isOpened());
        // At scale 0.5 the top of 600 units lies at pixel 300, and the width of 1200 units takes
        // 600 pixels.
        QCOMPARE(popup->top(), 600.0);
        QCOMPARE(popup->pixelY(), 300.0);
        QCOMPARE(popup->pixelWidth(), 600.0);
        QCOMPARE(rig.host.calls(), QStringList{"checkRecordPermission"});

        popup->editText(QStringLiteral("点咖啡"));
        QVERIFY(popup->isCreateEnabled());
        popup->editText(QString());
        QVERIFY(!popup->isCreateEnabled());
        QSignalSpy pressed(popup, &TextTopicPopup::createPressed);
        // A press on the disabled button emits nothing, so no request can follow from it.
        popup->pressCreate();
        QCOMPARE(pressed.count(), 0);
        popup->editText(QStringLiteral("在机场"));
        QVERIFY(popup->isCreateEnabled());

        // Clearing leaves the button as it was.
        popup->clearText();
        // Unlike editText() with an empty string, which disables the button, clearText() changes
        // only the text.
        QCOMPARE(popup->getText(), QString());
        QVERIFY(popup->isCreateEnabled());

        popup->pressClose();
        QVERIFY(!popup->isOpened());
        // Opened afresh to show that releaseClose() closes the popup by itself, without a
        // pressClose() before it.
        rig.home->pressTopicEntry();
        popup->releaseClose();
        QVERIFY(!popup->isOpened());

        // Leaving home (a host event shows another screen) closes it too.
        rig.home->pressTopicEntry();
        rig.router->display(QXConstants::QXMINE_SCENE_NAME);
        QVERIFY(!popup->isOpened());
    }

    // A popup reopened after a topic offers create with an empty text: the
    // press says the text is empty and sends nothing.
    void staleCreateButtonOnAReopenedPopup()
    {
        HomeRig rig;
        TextTopicPopup *popup = rig.home->topicPopup();
        rig.home->pressTopicEntry();
        popup->editText(QStringLiteral("在机场"));
        popup->pressClose();
        rig.home->pressTopicEntry();
        QCOMPARE(popup->getText(), QString());
        // Reopening emptied the text, but the button keeps the state that the first topic gave it.
        QVERIFY(popup->isCreateEnabled());

        // Has to come before the press that logs the line; Qt Test fails the test if the announced
        // message never arrives.
        QTest::ignoreMessage(QtCriticalMsg, "###scene text is empty!");
        QSignalSpy pressed(popup, &TextTopicPopup::createPressed);
        popup->pressCreate();
        // The popup emits even with an empty text, so the emptiness is caught behind the signal
        // and not by the button.
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(rig.router->alertPanel()->errorText(), SceneByTextRequest::EmptyTextError);
        QVERIFY(rig.router->alertPanel()->isVisible());
        QVERIFY(!rig.home->isWaiting());
        QCOMPARE(rig.home->createSceneByText(), SceneByTextRequest::EmptyText);
        // Gives a request sent by mistake the time to reach the server; without the wait a count
        // of 0 would prove little.
        QTest::qWait(100);
        QCOMPARE(rig.server.requestCount(CreatePath), 0);
    }

    // The request is built when sent: the topic exactly as typed, the user
    // id and level of that moment (a later sign-in acts for the new learner).
    void requestCarriesTheTopicAsTyped()
    {
        HomeRig rig;
        // Holding the reply keeps the request open, so the waiting view can be checked for as long
        // as needed.
        rig.server.setReply(CreatePath, ScriptedHttpServer::Reply::hold());
        // Changed after the rig had built home for 13800138000, so finding the new id in the
        // request shows that it is read at sending time.
        rig.conf.setQXUserId(QStringLiteral("13912345678"));
        rig.conf.setQXUserLevel(QStringLiteral("A2"));
        // Three blanks are not an empty text: they pass the empty check and go out untrimmed.
        rig.create(QStringLiteral("   "));
        // Waits until the request has arrived; first() on the still empty request list would be
        // invalid.
        QTRY_COMPARE_WITH_TIMEOUT(rig.server.heldCount(), 1, 10000);
        const QJsonObject sent = rig.server.requests(CreatePath).first().json();
        QCOMPARE(sent.value("text").toString(), QStringLiteral("   "));
        QCOMPARE(sent.value("userId").toString(), QStringLiteral("13912345678"));
        QCOMPARE(sent.value("level").toString(), QStringLiteral("A2"));

        // The waiting view while the server writes the scene.
        QVERIFY(rig.home->isWaiting());
        QVERIFY(rig.home->waitPanel()->isVisible());
        QVERIFY(!rig.home->topicPopup()->isOpened());
        QVERIFY(!rig.router->commandBar()->isVisible());
        rig.server.releaseHeld(ScriptedHttpServer::Reply::json(R"({"retCode":1})"));
        QTRY_VERIFY_WITH_TIMEOUT(!rig.home->isWaiting(), 10000);
        QVERIFY(rig.home->topicPopup()->isOpened());
    }

    // Each row pairs a reply with the end of the log line and the text shown. The rows fail at
    // successive checks: the transfer, the JSON, retCode, then the presence, type and content of
    // scId.
    void failuresKeepTheTopicAndSayWhatFailed_data()
    {
        QTest::addColumn<ScriptedHttpServer::Reply>("reply");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("told");
        const QString network = SceneByTextRequest::NetworkFailedError;
        const QString broken = SceneByTextRequest::BrokenReplyError;
        QTest::newRow("transfer failed") << ScriptedHttpServer::Reply::drop()
                                         << "##failed to submit create scene by text" << network;
        QTest::newRow("not JSON") << ScriptedHttpServer::Reply::text("oops")
                                  << "##unexcepted response in creating scene by text request:oops"
                                  << broken;
        // A usable scId does not make up for a missing retCode.
        QTest::newRow("no retCode")
            << ScriptedHttpServer::Reply::json(R"({"scId":"a"})")
            << R"(##unexcepted response in in creating scene request:{"scId":"a"})" << broken;
        // This reply has an empty scId too, yet the result is the busy error and not the
        // broken-reply one: a retCode other than 0 decides before scId is looked at. The server's
        // own "x" is not shown.
        QTest::newRow("retCode not 0")
            << ScriptedHttpServer::Reply::json(R"({"retCode":6,"ErrorMsg":"x","scId":""})")
            << "##failed to create scene by text" << SceneByTextRequest::ServerBusyError;
        QTest::newRow("success without scId")
            << ScriptedHttpServer::Reply::json(R"({"retCode":0})")
            << R"(##unexcepted response in in creating scene request:{"retCode":0})" << broken;
        // The number 42 is refused, not turned into the text "42".
        QTest::newRow("scId not a text")
            << ScriptedHttpServer::Reply::json(R"({"retCode":0,"scId":42})")
            << R"(##unexcepted response in in creating scene request:{"retCode":0,"scId":42})"
            << broken;
        QTest::newRow("scId empty")
            << ScriptedHttpServer::Reply::json(R"({"retCode":0,"scId":""})")
            << R"(##unexcepted response in in creating scene request:{"retCode":0,"scId":""})"
            << broken;
    }

    void failuresKeepTheTopicAndSayWhatFailed()
    {
        QFETCH(ScriptedHttpServer::Reply, reply);
        QFETCH(QString, logged);
        QFETCH(QString, told);
        HomeRig rig;
        rig.server.setReply(CreatePath, reply);
        // The text is escaped because the JSON in it contains characters special to a pattern. The
        // end is anchored, so extra text after the expected message fails the row, while a prefix
        // is allowed.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(logged) +
                                                               QLatin1Char('$')));
        QCOMPARE(rig.create(QStringLiteral("在机场")), 1);
        QVERIFY(rig.home->isWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(!rig.home->isWaiting(), 10000);
        QVERIFY(!rig.home->waitPanel()->isVisible());
        QVERIFY(rig.router->commandBar()->isVisible());
        // "服务器繁忙" only when the server said so.
        QCOMPARE(rig.router->alertPanel()->errorText(), told);
        QVERIFY(rig.router->alertPanel()->isVisible());
        QCOMPARE(rig.router->currentDisplayName(), QXConstants::QXHOME_SCENE_NAME);
        // No scene was asked for, so no practice was started behind the error.
        QCOMPARE(rig.server.requestCount("/logic/content/getSceneInfo"), 0);
        // The topic survives, in the popup opened again, for another try.
        QVERIFY(rig.home->topicPopup()->isOpened());
        QCOMPARE(rig.home->topicPopup()->getText(), QStringLiteral("在机场"));
    }

    void requestThatCannotBeSent()
    {
        HomeRig rig;
        // Emptied only after the rig has started, so the failure belongs to the create request and
        // not to the start of the app.
        rig.conf.setQXLogicServerUrl(QString());
        QTest::ignoreMessage(QtCriticalMsg,
                             "An error occurred in the createSceneByText HTTP request.");
        rig.create(QStringLiteral("在机场"));
        // Checked without waiting, because the failure is known before the press returns. The
        // popup stays closed here, unlike after a failed reply.
        QVERIFY(rig.inWorkingView());
        QCOMPARE(rig.router->alertPanel()->errorText(), SceneByTextRequest::NotSentError);
    }

    void successStartsTheDialogPracticeFromHome()
    {
        HomeRig rig;
        rig.server.setReply(CreatePath,
                            ScriptedHttpServer::Reply::json(R"({"retCode":0,"scId":"user-1a2b"})"));
        // Keeps the practice screen waiting for its scene, so its state stays put during the
        // checks below.
        rig.server.setReply("/logic/content/getSceneInfo", ScriptedHttpServer::Reply::hold());
        rig.host.clearCalls();
        rig.create(QStringLiteral("在机场"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.router->currentDisplayName(),
                                  QXConstants::QXDIALOG_SCENE_NAME, 10000);
        auto *practice = qobject_cast<PracticeScreen *>(
            rig.router->screens()->find(QXConstants::QXDIALOG_SCENE_NAME));
        QVERIFY(practice && practice->isVisible());
        QCOMPARE(practice->sceneId(), QStringLiteral("user-1a2b"));
        // The practice was started from home, so going back from it must lead there.
        QCOMPARE(practice->backNodeName(), QXConstants::QXHOME_SCENE_NAME);
        QVERIFY(!rig.home->isWaiting());
        QVERIFY(!rig.home->topicPopup()->isOpened());
        QVERIFY(rig.host.calls().contains("checkRecordPermission"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.server.requestCount("/logic/content/getSceneInfo"), 1, 10000);
    }

    void everyFreeTalkPressOpensANewScreen()
    {
        HomeRig rig;
        rig.server.setReply("/logic/api/getFirstQAPair", ScriptedHttpServer::Reply::hold());
        rig.host.clearCalls();
        rig.home->releaseFreeTalkEntry();
        // Leaving the first talk does not remove it from the router's list, which is why two are
        // found below.
        rig.router->display(QXConstants::QXHOME_SCENE_NAME);
        rig.home->releaseFreeTalkEntry();
        // Collected by type over the whole list, since a lookup by name gives a single node and
        // would hide the second screen.
        QList<FreeTalkScene *> talks;
        for (SceneNode *node : rig.router->screens()->nodes()) {
            if (auto *talk = qobject_cast<FreeTalkScene *>(node)) {
                talks.append(talk);
            }
        }
        QCOMPARE(talks.size(), 2);
        QVERIFY(talks.at(0) != talks.at(1));
        QVERIFY(talks.at(1)->isVisible());
        QCOMPARE(rig.host.callCount(QStringLiteral("checkRecordPermission")), 2);
    }

    // With a host the press is passed on to its camera; without one the learner gets a notice and
    // stays on home.
    void cameraEntry()
    {
        HomeRig rig;
        rig.home->pressCameraEntry();
        QCOMPARE(rig.host.callCount(QStringLiteral("getImagesByCamera")), 1);

        HomeRig desktop(false);
        desktop.home->pressCameraEntry();
        QCOMPARE(desktop.router->alertPanel()->noticeText(), QXHhome::NoCameraWarning);
        QCOMPARE(desktop.router->currentDisplayName(), QXConstants::QXHOME_SCENE_NAME);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below, after the class.
QTEST_MAIN(TestQXHhome)
#include "tst_qxhome.moc"
