/*
 * Exercises the personal tab of the main window against a scripted HTTP server that stands in for
 * the backend. One server runs for the whole test object, while a new rig with its own window,
 * configuration and optional fake host is built by the cases that need one. Replies have to be
 * scripted before the action that fetches them; the cases then simulate presses and compare the
 * current screen, the popup state, the host calls and the recorded requests. Tap timing comes from
 * a counter moved by hand, so no case sleeps to imitate a long press. The menu's touch rule is
 * tested on a bare panel without window or server.
 */
#include "AppInfo.h"
#include "ContactUs.h"
#include "DeleteUserPopupPanel.h"
#include "LoginConfigFile.h"
#include "Mine.h"
#include "MineMenuPanel.h"
#include "MineRig.h"
#include "Setting.h"
#include "UserNamePopuppanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>

using C = QXConstants;
using Reply = ScriptedHttpServer::Reply;

namespace {

// The same constants key both the scripted replies and the recorded requests, so a count always
// refers to the path whose reply was set.
const QByteArray UserInfoPath = "/logic/user/getUserInfo";
const QByteArray NicknamePath = "/logic/user/updateNickName";
const QByteArray DeletePath = "/logic/content/deleteUser";

// Wraps a record in the success envelope, retCode 0. Rows that need a failing or malformed answer
// write the raw body themselves.
Reply userInfo(const QJsonObject &record)
{
    return Reply::json(MineRig::json({{"retCode", 0}, {"userInfo", record}}));
}

// A level test as the personal screen opens it: a back target and a first item.
class FixtureLevelTest : public SceneNode
{
    Q_OBJECT
    Q_PROPERTY(QString backNodeName MEMBER backNodeName)
public:
    using SceneNode::SceneNode;
    // The class is local to this test, so the code that opens the screen can reach it only through
    // the meta-object. The property name and the invokable's name must therefore stay exactly as
    // the opener spells them.
    QString backNodeName;
    // A counter rather than a flag, so that asking twice for the first item fails as well.
    int firstItemRequests = 0;
    Q_INVOKABLE void getFirstTestItem() { ++firstItemRequests; }
};

} // namespace

// The personal tab: the shown name, the tap rules of its entries and menu,
// the nickname and deletion popups, sign-out and the screens it opens.
class TestMine : public QObject
{
    Q_OBJECT

    ScriptedHttpServer m_server;
    // The rig keeps a reference to m_server. Declared after it, the rig is destroyed first.
    std::unique_ptr<MineRig> m_rig;
    // Milliseconds read by the tap rules in place of real time. It is not reset between cases;
    // only the difference between press and release matters.
    qint64 m_now = 1000;

    // Replaces the current rig and returns the new one. Earlier references and Mine pointers
    // dangle after this call.
    MineRig &rig(bool withHost = true, ScreenFactory screens = ScreenCatalog::screens())
    {
        // The old window goes before the request log is cleared, so what it sent up to its end is
        // not counted for the new one. Replies scripted before the call are expected to stay in
        // force.
        m_rig.reset();
        m_server.clearRequests();
        m_rig = std::make_unique<MineRig>(m_server, withHost, std::move(screens));
        return *m_rig;
    }

    // The personal tab shown as the learner opens it, its first fetch answered.
    Mine *openMine()
    {
        // Pressing the tab comes first because it brings the screen into view and starts its
        // fetch. The result is null if the scene is not a Mine.
        m_rig->router->commandBar()->pressTab(CommandBar::MINE);
        auto *mine = qobject_cast<Mine *>(m_rig->router->getSceneNodeByName(C::QXMINE_SCENE_NAME));
        if (mine) {
            // Both rules must get the clock before the first press. The wait that follows drops
            // its result, so a timeout does not fail here; a case that depends on the answer
            // checks isLoading() itself.
            mine->entryTapRule().setClock([this] { return m_now; });
            mine->menu()->tapRule().setClock([this] { return m_now; });
            (void)QTest::qWaitFor([mine] { return !mine->isLoading(); }, 30000);
        }
        return mine;
    }

    // Reads the flag back from the file on disk rather than from the configuration in memory, so
    // it proves that sign-out was written. A file that cannot be loaded counts as not saved.
    bool loginNeedSaved() const
    {
        LoginConfigFile file;
        return file.load(m_rig->conf.loginConfigPath()) &&
               file.value(QStringLiteral("Login"), QStringLiteral("isLoginNeed")) == QVariant(true);
    }

private slots:
    // Must succeed before any rig is built, because the rig's constructor copies the server's base
    // URL into the configuration.
    void initTestCase() { QVERIFY(m_server.start()); }

    // Runs before each data row and puts the default replies back, so a refusal or dropped
    // connection scripted by one row does not reach the next.
    void init()
    {
        // With an empty nickname the tab falls back to the learner's number, which nicknamePopup()
        // relies on.
        m_server.setReply(UserInfoPath, userInfo({{"nickName", ""}, {"level", "PreA"}}));
        m_server.setReply(NicknamePath, Reply::json(R"({"retCode":0})"));
        m_server.setReply(DeletePath, Reply::json(R"({"retCode":0})"));
        m_server.setReply(
            "/logic/user/getSettingInfo",
            Reply::json(R"({"retCode":0,"settingInfo":{"level":"A1","speed":"正常"}})"));
    }

    // Runs even when a check has ended the case early, so no window outlives its case.
    void cleanup() { m_rig.reset(); }

    void shownName_data()
    {
        // configuredNickname is what the device holds before the fetch. The reply is raw bytes, so
        // that a row can also send something that is not JSON.
        QTest::addColumn<QString>("configuredNickname");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("level");

        QTest::newRow("nickname")
            << "" << QByteArray(R"({"retCode":0,"userInfo":{"nickName":"小明","level":"B1"}})")
            << "小明"
            << "B1";
        // An empty nickname in the answer overrides the stored one and leads to the number,
        // whereas a missing key leaves the stored one alone. The reply has no level, so PreA is
        // the screen's own default.
        QTest::newRow("empty nickname shows the number")
            << "旧名" << QByteArray(R"({"retCode":0,"userInfo":{"nickName":""}})")
            << MineRig::Learner << "PreA";
        // Only the empty string counts as no nickname; two blanks are shown untrimmed.
        QTest::newRow("blanks are a nickname")
            << "" << QByteArray(R"({"retCode":0,"userInfo":{"nickName":"  "}})") << "  "
            << "PreA";
        // Each field is taken on its own: the level changes to A2 although the nickname is absent.
        QTest::newRow("record without nickname keeps it")
            << "旧名" << QByteArray(R"({"retCode":0,"userInfo":{"level":"A2"}})") << "旧名"
            << "A2";
        // A non-zero retCode leaves both name and level as they were, and so does a body that
        // cannot be parsed.
        QTest::newRow("failed fetch keeps it")
            << "旧名" << QByteArray(R"({"retCode":2,"errorMsg":"用户不存在"})") << "旧名"
            << "PreA";
        QTest::newRow("not json keeps it") << "旧名" << QByteArray("<html>") << "旧名"
                                           << "PreA";
    }

    void shownName()
    {
        QFETCH(QString, configuredNickname);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        QFETCH(QString, level);
        m_server.setReply(UserInfoPath, Reply::json(reply));
        // Set after the window is built but before the tab opens, so the screen has to pick it up
        // on opening.
        rig().conf.setQXNickname(configuredNickname);
        Mine *mine = openMine();
        QVERIFY(mine);
        QVERIFY(m_rig->waitForRequests(UserInfoPath, 1));
        // A recorded request only shows that the server was asked. The reply has been applied once
        // loading ends, so the name is compared after that.
        QTRY_VERIFY_WITH_TIMEOUT(!mine->isLoading(), 30000);
        QCOMPARE(mine->shownName(), shown);
        QCOMPARE(mine->level(), level);
        QCOMPARE(m_server.requests(UserInfoPath).last().json().value("userId").toString(),
                 MineRig::Learner);
    }

    void refreshesEachTimeItComesIntoView()
    {
        rig();
        QVERIFY(openMine());
        // Counting from here keeps the first opening's fetch from passing for the refresh.
        const int before = m_server.requestCount(UserInfoPath);
        m_rig->router->commandBar()->pressTab(CommandBar::HOME);
        m_rig->router->commandBar()->pressTab(CommandBar::MINE);
        QVERIFY(m_rig->waitForRequests(UserInfoPath, before + 1));
    }

    // A hold counts as a tap strictly below 200 ms: 199 opens Settings, 200 does not. For a
    // rejected tap the expected screen is the personal tab itself.
    void entryTapRule_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<QString>("opened");

        QTest::newRow("settings, quick") << int(Mine::SettingsEntry) << 0 << Setting::SceneName;
        QTest::newRow("settings, 199 ms") << int(Mine::SettingsEntry) << 199 << Setting::SceneName;
        QTest::newRow("settings, 200 ms")
            << int(Mine::SettingsEntry) << 200 << C::QXMINE_SCENE_NAME;
        QTest::newRow("settings, a drag")
            << int(Mine::SettingsEntry) << 900 << C::QXMINE_SCENE_NAME;
    }

    void entryTapRule()
    {
        QFETCH(int, entry);
        QFETCH(int, heldMs);
        QFETCH(QString, opened);
        rig();
        Mine *mine = openMine();
        mine->pressEntry(entry);
        // Moves the clock between press and release, so a 900 ms hold costs no real time.
        m_now += heldMs;
        mine->releaseEntry(entry);
        QCOMPARE(m_rig->current(), opened);
    }

    // The clock stands still here, so every hold lasts 0 ms and the refusals can only come from
    // the different entry or from the cancel.
    void entryReleasedElsewhereOpensNothing()
    {
        rig();
        Mine *mine = openMine();
        mine->pressEntry(Mine::SettingsEntry);
        mine->releaseEntry(Mine::FavoritesEntry);
        QCOMPARE(m_rig->current(), C::QXMINE_SCENE_NAME);
        mine->pressEntry(Mine::SettingsEntry);
        mine->cancelEntry(); // the list took the touch over
        mine->releaseEntry(Mine::SettingsEntry);
        QCOMPARE(m_rig->current(), C::QXMINE_SCENE_NAME);
    }

    void menuTouchTaps_data()
    {
        QTest::addColumn<QPointF>("pressed");
        QTest::addColumn<QPointF>("released");
        QTest::addColumn<int>("heldMs");
        // The expected area is also the index of its signal spy in menuTouchTaps(); -1 means that
        // no signal may fire.
        QTest::addColumn<int>("area");

        // Rows are stacked by this height, so y = 3 * row + 75 lies in the fourth row, the delete
        // entry.
        const double row = MineMenuPanel::RowHeight;
        QTest::newRow("contact") << QPointF(100, 75) << QPointF(100, 75) << 50
                                 << int(MineMenuPanel::ContactUs);
        QTest::newRow("about") << QPointF(500, row + 75) << QPointF(500, row + 75) << 50
                               << int(MineMenuPanel::AboutApp);
        // One unit below the row's upper edge, with no hold time at all: the edge belongs to the
        // row and zero duration is still a tap.
        QTest::newRow("agreement") << QPointF(500, 2 * row + 1) << QPointF(500, 2 * row + 1) << 0
                                   << int(MineMenuPanel::PrivateAgreement);
        QTest::newRow("delete") << QPointF(10, 3 * row + 75) << QPointF(10, 3 * row + 75) << 10
                                << int(MineMenuPanel::DeleteUser);
        QTest::newRow("level test") << QPointF(1000, 5 * row - 10) << QPointF(1000, 5 * row - 10)
                                    << 10 << int(MineMenuPanel::EnglishTest);
        // Moving 7 units on both axes gives a distance of √98, about 9.9, just under the limit.
        // The next row moves exactly 10 and is no longer a tap.
        QTest::newRow("moved 9.9 units")
            << QPointF(100, 75) << QPointF(107, 82) << 50 << int(MineMenuPanel::ContactUs);
        QTest::newRow("moved 10 units") << QPointF(100, 75) << QPointF(100, 85) << 50 << -1;
        QTest::newRow("held 200 ms") << QPointF(100, 75) << QPointF(100, 75) << 200 << -1;
        // The point of release picks the entry. Press and release are 8 units apart across the row
        // boundary, so it is still a tap, and the lower row gets it.
        QTest::newRow("tap lands on the next row")
            << QPointF(100, row - 4) << QPointF(100, row + 4) << 50 << int(MineMenuPanel::AboutApp);
        // Areas do not span the whole width: x = 1000 hits in the level test row above, 1150
        // misses.
        QTest::newRow("outside every area") << QPointF(1150, 75) << QPointF(1150, 75) << 50 << -1;
        QTest::newRow("below the menu")
            << QPointF(100, 5 * row + 5) << QPointF(100, 5 * row + 5) << 50 << -1;
    }

    void menuTouchTaps()
    {
        QFETCH(QPointF, pressed);
        QFETCH(QPointF, released);
        QFETCH(int, heldMs);
        QFETCH(int, area);
        MineMenuPanel menu;
        menu.tapRule().setClock([this] { return m_now; });
        // The order must follow the Area enum, because the loop below compares the list index with
        // the expected area.
        const QList<QSignalSpy *> spies{
            new QSignalSpy(&menu, &MineMenuPanel::button_contact_us_clicked),
            new QSignalSpy(&menu, &MineMenuPanel::button_about_app_clicked),
            new QSignalSpy(&menu, &MineMenuPanel::button_private_agreement_clicked),
            new QSignalSpy(&menu, &MineMenuPanel::button_deleteUser_clicked),
            new QSignalSpy(&menu, &MineMenuPanel::button_english_test_clicked)};
        menu.pressAt(pressed.x(), pressed.y());
        m_now += heldMs;
        menu.releaseAt(released.x(), released.y());
        // Checks every spy, so a tap that fires a second signal fails too. With area -1 no index
        // matches and all counts must be 0.
        for (int i = 0; i < spies.size(); ++i) {
            QCOMPARE(spies.at(i)->size(), i == area ? 1 : 0);
        }
        qDeleteAll(spies);
    }

    void menuEntriesLeadWhereTheySay_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<bool>("withHost");
        QTest::addColumn<QString>("shown");
        // How often the host must be asked to show the agreement. That entry opens no screen of
        // its own, so the personal tab stays current with or without a host.
        QTest::addColumn<int>("agreementCalls");

        QTest::newRow("contact") << int(MineMenuPanel::ContactUs) << true << ContactUs::SceneName
                                 << 0;
        QTest::newRow("about") << int(MineMenuPanel::AboutApp) << true << AppInfo::SceneName << 0;
        QTest::newRow("agreement")
            << int(MineMenuPanel::PrivateAgreement) << true << C::QXMINE_SCENE_NAME << 1;
        QTest::newRow("agreement without host")
            << int(MineMenuPanel::PrivateAgreement) << false << C::QXMINE_SCENE_NAME << 0;
        QTest::newRow("level test")
            << int(MineMenuPanel::EnglishTest) << true << Mine::LevelTestName << 0;
    }

    void menuEntriesLeadWhereTheySay()
    {
        QFETCH(int, area);
        QFETCH(bool, withHost);
        QFETCH(QString, shown);
        QFETCH(int, agreementCalls);
        ScreenFactory screens = ScreenCatalog::screens();
        FixtureLevelTest *test = nullptr;
        // The fixture steps in only when the catalog has no level test under this name. Otherwise
        // test stays null and the fixture checks below are skipped.
        if (!screens.find(Mine::LevelTestName)) {
            // The factory runs when the entry is tapped, not here, and then stores the new screen
            // in the local pointer. That capture by reference is valid because the tap happens
            // within this function.
            screens.add(Mine::LevelTestName, QStringLiteral("qrc:/fixture/LevelTest.qml"),
                        ScreenFactory::Lifetime::PerOpening, [&test](appmain &main) {
                            test = new FixtureLevelTest(&main);
                            return test;
                        });
        }
        rig(withHost, std::move(screens));
        Mine *mine = openMine();
        // Pressing and releasing at the centre, without moving the clock, gives zero distance and
        // zero hold, so the tap rule cannot interfere.
        const QRectF rect = MineMenuPanel::areaRect(static_cast<MineMenuPanel::Area>(area));
        mine->menu()->pressAt(rect.center().x(), rect.center().y());
        mine->menu()->releaseAt(rect.center().x(), rect.center().y());
        QCOMPARE(m_rig->current(), shown);
        // Without a host the pointer is null, so the call count may be read only here.
        if (withHost) {
            QCOMPARE(m_rig->host->callCount(QStringLiteral("displayAgreementDocInMine")),
                     agreementCalls);
        }
        // The opener must name the personal tab as the way back and ask for the first item exactly
        // once.
        if (test) {
            QCOMPARE(test->backNodeName, C::QXMINE_SCENE_NAME);
            QCOMPARE(test->firstItemRequests, 1);
        }
        // Going back must also remove these screens. That may happen only once events have run, so
        // their absence is polled rather than checked at once.
        if (shown == ContactUs::SceneName || shown == AppInfo::SceneName) {
            SceneNode *opened = m_rig->router->screens()->find(shown);
            QVERIFY(opened && opened->isVisible());
            QVERIFY(opened->handleBack());
            QCOMPARE(m_rig->current(), C::QXMINE_SCENE_NAME);
            QTRY_VERIFY_WITH_TIMEOUT(!m_rig->router->screens()->find(shown), 30000);
        }
    }

    void contactCopiesTheSupportId_data()
    {
        QTest::addColumn<QString>("supportId");
        QTest::newRow("configured") << "koutou_kefu";
        QTest::newRow("none configured") << "";
    }

    void contactCopiesTheSupportId()
    {
        QFETCH(QString, supportId);
        // ContactUs is built without a configuration argument, yet has to find the id set here, so
        // the rig must exist before it.
        rig().conf.setSupportContactId(supportId);
        // A known text tells "unchanged" from "replaced", and wipes what an earlier row left on
        // the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        ContactUs contact;
        // Without an id the button is off and the clipboard keeps its text.
        QCOMPARE(contact.copyEnabled(), !supportId.isEmpty());
        // Called even while the button is off: the method itself has to refuse, not just the
        // button's enabled state.
        contact.pressCopy();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 supportId.isEmpty() ? QStringLiteral("something else") : supportId);
    }

    void nicknamePopup()
    {
        rig();
        Mine *mine = openMine();
        UserNamePopuppanel *popup = mine->namePopup();
        mine->releaseName();
        QVERIFY(popup->isOpened());
        QCOMPARE(popup->text(), MineRig::Learner); // no nickname yet
        QVERIFY(popup->isModifyEnabled());
        // Only an empty text turns the button off. A single blank is allowed, matching the
        // untrimmed name on the tab.
        popup->setText(QString());
        QVERIFY(!popup->isModifyEnabled());
        popup->setText(QStringLiteral(" "));
        QVERIFY(popup->isModifyEnabled());
        popup->releaseClose();
        QVERIFY(!popup->isOpened());
        QCOMPARE(m_server.requestCount(NicknamePath), 0);

        // The popup object is reused and still holds the blank from before. Opening it again must
        // reload the text from the configuration.
        m_rig->conf.setQXNickname(QStringLiteral("小明"));
        mine->releaseName();
        QCOMPARE(popup->text(), QStringLiteral("小明"));
    }

    void nicknameChange_data()
    {
        // Using Reply as a column type needs the metatype declaration in MineRig.h.
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("message");

        QTest::newRow("stored") << Reply::json(R"({"retCode":0})") << true << "";
        // A refusal joins the fixed prefix with the server's errorMsg. An answer without a retCode
        // is treated like one that is not JSON, and a dropped connection has its own network
        // message.
        QTest::newRow("refused") << Reply::json(R"({"retCode":1,"errorMsg":"昵称不能为空"})")
                                 << false << "昵称没有修改：昵称不能为空";
        QTest::newRow("no retCode")
            << Reply::json(R"({"ok":true})") << false << "服务器异常，昵称没有修改";
        QTest::newRow("not json") << Reply::text("busy") << false << "服务器异常，昵称没有修改";
        QTest::newRow("transfer failed") << Reply::drop() << false << "网络异常，昵称没有修改";
    }

    void nicknameChange()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, closes);
        QFETCH(QString, message);
        m_server.setReply(NicknamePath, reply);
        rig();
        Mine *mine = openMine();
        UserNamePopuppanel *popup = mine->namePopup();
        mine->releaseName();
        popup->setText(QStringLiteral("小 明"));
        // Taken before the change is sent, so that the later wait can only be met by a new fetch.
        const int fetches = m_server.requestCount(UserInfoPath);
        popup->releaseModify();
        QVERIFY(m_rig->waitForRequests(NicknamePath, 1));
        // The request is recorded before its answer is handled. Popup state and message are final
        // only once busy has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!popup->isBusy(), 30000);
        const QJsonObject sent = m_server.requests(NicknamePath).first().json();
        QCOMPARE(sent.value("userId").toString(), MineRig::Learner);
        QCOMPARE(sent.value("nickName").toString(), QStringLiteral("小 明"));
        QCOMPARE(popup->isOpened(), !closes);
        QCOMPARE(popup->message(), message);
        // The typed text, inner blank included, survives a failure as well, so the learner can try
        // again without retyping.
        QCOMPARE(popup->text(), QStringLiteral("小 明"));
        if (closes) {
            // The name is fetched again at once.
            QVERIFY(m_rig->waitForRequests(UserInfoPath, fetches + 1));
        }
    }

    void deletion_data()
    {
        QTest::addColumn<Reply>("reply");
        // One flag stands for the whole success path: popup closed, host logged out, flag saved
        // and login screen shown. In the failing rows none of these may happen.
        QTest::addColumn<bool>("signsOut");
        QTest::addColumn<QString>("message");

        QTest::newRow("deleted") << Reply::json(R"({"retCode":0})") << true << "";
        QTest::newRow("refused") << Reply::json(R"({"retCode":4,"errorMsg":"用户不存在"})") << false
                                 << "账号没有注销：用户不存在";
        QTest::newRow("not json") << Reply::text("oops") << false << "服务器异常，账号没有注销";
        QTest::newRow("transfer failed") << Reply::drop() << false << "网络异常，账号没有注销";
    }

    void deletion()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, signsOut);
        QFETCH(QString, message);
        m_server.setReply(DeletePath, reply);
        rig();
        Mine *mine = openMine();
        DeleteUserPopupPanel *popup = mine->deletePopup();
        // Opens the popup through the menu instead of open(), so the link from the entry to the
        // popup is covered too.
        const QRectF area = MineMenuPanel::areaRect(MineMenuPanel::DeleteUser);
        mine->menu()->pressAt(area.center().x(), area.center().y());
        mine->menu()->releaseAt(area.center().x(), area.center().y());
        QVERIFY(popup->isOpened());
        // The learner signed in now, not the one of the screen's creation.
        m_rig->conf.setQXUserId(QStringLiteral("13900139000"));
        popup->releaseConfirm();
        QVERIFY(m_rig->waitForRequests(DeletePath, 1));
        QTRY_VERIFY_WITH_TIMEOUT(!popup->isBusy(), 30000);
        QCOMPARE(m_server.requests(DeletePath).first().json().value("userId").toString(),
                 QStringLiteral("13900139000"));
        QCOMPARE(popup->isOpened(), !signsOut);
        QCOMPARE(popup->message(), message);
        // Success must reach the host exactly once; a failed deletion must leave the learner
        // signed in there.
        QCOMPARE(m_rig->host->callCount(QStringLiteral("userLogout")), signsOut ? 1 : 0);
        QCOMPARE(loginNeedSaved(), signsOut);
        QCOMPARE(m_rig->current(), signsOut ? C::QXLOGIN_SCENE_NAME : C::QXMINE_SCENE_NAME);
    }

    void backKeyClosesAPopupOnTheDesktop()
    {
        // Without a host, back goes straight to the router. An open popup has to consume it,
        // otherwise the personal tab would be left and the last check would fail.
        rig(false);
        Mine *mine = openMine();
        mine->releaseName();
        m_rig->router->handleBack();
        QVERIFY(!mine->namePopup()->isOpened());
        mine->deletePopup()->open();
        m_rig->router->handleBack();
        QVERIFY(!mine->deletePopup()->isOpened());
        QCOMPARE(m_rig->current(), C::QXMINE_SCENE_NAME);
    }

    void deletionCancelSendsNothing()
    {
        rig();
        Mine *mine = openMine();
        mine->deletePopup()->open();
        mine->deletePopup()->releaseCancel();
        QVERIFY(!mine->deletePopup()->isOpened());
        // Requests are sent asynchronously, so a count of 0 right after cancelling would prove
        // little. The short wait runs the event loop and gives a stray request time to arrive.
        QTest::qWait(50);
        QCOMPARE(m_server.requestCount(DeletePath), 0);
    }

    void signOut_data()
    {
        QTest::addColumn<bool>("withHost");
        QTest::newRow("phone") << true;
        QTest::newRow("desktop without host") << false;
    }

    void signOut()
    {
        QFETCH(bool, withHost);
        rig(withHost);
        Mine *mine = openMine();
        mine->releaseLogout();
        if (withHost) {
            QCOMPARE(m_rig->host->callCount(QStringLiteral("userLogout")), 1);
        }
        // The flag must reach the disk with or without a host, since the local sign-out does not
        // depend on one.
        QVERIFY(loginNeedSaved());
        QVERIFY(m_rig->conf.signedOutOnThisDevice());
        QCOMPARE(m_rig->current(), C::QXLOGIN_SCENE_NAME);
        QVERIFY(!m_rig->router->commandBar()->isVisible());
        // The next sign-in lands on home with home's tab lit, not "我的".
        QCOMPARE(m_rig->router->commandBar()->activeScene(), CommandBar::HOME);
    }

    // After a sign-out and the host's sign-in of another number, the kept
    // personal screen acts for the new number.
    void anotherNumberAfterSignOut()
    {
        const QString other = QStringLiteral("13900139000");
        rig();
        m_rig->router->start();
        Mine *mine = openMine();
        mine->releaseLogout();
        // Scripted after the sign-out, so seeing this name proves a fetch made for the new sign-in
        // and not a leftover of the first one.
        m_server.setReply(UserInfoPath, userInfo({{"nickName", "小红"}}));
        // The event is handled within the call: the next line expects the new number without
        // waiting.
        m_rig->host->raise(QString::fromLatin1(AppPlugin::LoginPassed), {{"phoneNumber", other}});
        QCOMPARE(m_rig->conf.QXUserId(), other);
        m_rig->router->commandBar()->pressTab(CommandBar::MINE);
        // This is still the Mine object opened before the sign-out. Its name changes when the
        // fetch started by the tab is answered, hence the polling.
        QTRY_COMPARE_WITH_TIMEOUT(mine->shownName(), QStringLiteral("小红"), 30000);
        QCOMPARE(m_server.requests(UserInfoPath).last().json().value("userId").toString(), other);

        mine->releaseName();
        // The text is sent unedited; what matters here is the userId that goes with it.
        mine->namePopup()->releaseModify();
        QVERIFY(m_rig->waitForRequests(NicknamePath, 1));
        QCOMPARE(m_server.requests(NicknamePath).last().json().value("userId").toString(), other);

        mine->pressEntry(Mine::SettingsEntry);
        mine->releaseEntry(Mine::SettingsEntry);
        QCOMPARE(m_rig->current(), Setting::SceneName);
        QVERIFY(m_rig->waitForRequests("/logic/user/getSettingInfo", 1));
        QCOMPARE(m_server.requests("/logic/user/getSettingInfo")
                     .last()
                     .json()
                     .value("userId")
                     .toString(),
                 other);

        // The lists, made for each opening, ask for the new number's scenes.
        const QList<QPair<int, QByteArray>> lists{
            {Mine::HistoryEntry, "/logic/content/getPracticeHistory"},
            {Mine::FavoritesEntry, "/logic/content/getFavoriteScene"}};
        for (const auto &[entry, path] : lists) {
            // Returns to the personal tab first, because the previous step left another screen
            // open.
            m_rig->router->commandBar()->pressTab(CommandBar::MINE);
            mine->pressEntry(entry);
            mine->releaseEntry(entry);
            QVERIFY(m_rig->current() != C::QXMINE_SCENE_NAME);
            // No reply is scripted for the list paths. Only the request and its userId are
            // checked, not what the list shows.
            QVERIFY(m_rig->waitForRequests(path, 1));
            QCOMPARE(m_server.requests(path).last().json().value("userId").toString(), other);
        }
    }
};

// Creates the application object before the cases run, which the clipboard and the window need.
// The moc file included after it supplies the meta-object code for the Q_OBJECT classes defined in
// this source file.
QTEST_MAIN(TestMine)
#include "tst_mine.moc"
