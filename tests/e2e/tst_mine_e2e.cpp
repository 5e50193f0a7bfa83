/*
 * Walks the personal tab through one chain of steps against a server the test starts itself. The
 * seed learner's edits are made on the screens and read back from the server, then the learner
 * signs out, a second number signs in and its account is deleted. The steps build on each other:
 * the Mine object is the same throughout and the host's logout calls add up. The server is held
 * apart from the rig because its output is where the sign-in code is found.
 */
#include "CommandBar.h"
#include "CourseHome.h"
#include "CourseItemModel.h"
#include "DeleteUserPopupPanel.h"
#include "KoutouServerProcess.h"
#include "LoginConfigFile.h"
#include "Mine.h"
#include "MineMenuPanel.h"
#include "QXLevelTest.h"
#include "QXLogin.h"
#include "QXLoginVerify.h"
#include "SceneNodeModel.h"
#include "ServerRig.h"
#include "Setting.h"
#include "UserNamePopuppanel.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The personal tab against the real koutou-server: a learner changes the
// nickname, the level and the speed, signs out, another number signs in and
// deletes its account.
class TestMineE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<KoutouServerProcess> m_server;
    std::unique_ptr<ServerRig> m_rig;
    // Deleted from disk with the test object, by which time cleanup() has already dropped the rig
    // that was given its path.
    QTemporaryDir m_dataDir;

    QString current() const { return m_rig->router->currentDisplayName(); }

    // Returns the whole reply, because some callers read the record and others only the retCode.
    QJsonObject userInfo(const QString &userId)
    {
        return m_rig->call(QStringLiteral("/logic/user/getUserInfo"), {{"userId", userId}});
    }

    // Presses the tab and then finds the node by name. Some calls ignore the result and only want
    // the tab showing.
    Mine *openMine()
    {
        m_rig->router->commandBar()->pressTab(CommandBar::MINE);
        return qobject_cast<Mine *>(
            m_rig->router->getSceneNodeByName(QXConstants::QXMINE_SCENE_NAME));
    }

    // The sign-in of a number on the app's own screens: the number typed,
    // the agreement ticked, the code read from the server's log and typed.
    bool signsInOnTheScreens(const QString &phone)
    {
        // Failures here return false instead of asserting, so the QVERIFY around the call stops
        // the test method itself.
        auto *login = qobject_cast<QXLogin *>(m_rig->router->currentScreen());
        if (!login) {
            return false;
        }
        login->setPhoneText(phone);
        login->releaseAgreement(true);
        login->pressGetCode();
        if (!QTest::qWaitFor([&] { return current() == QXConstants::QXLOGINVERIFY_SCENE_NAME; },
                             30000)) {
            return false;
        }
        // The number is part of the pattern, so a code sent to another number never matches. The
        // first match in the output is taken, which relies on one code per number in a run.
        const QRegularExpression codeLine(
            QStringLiteral("sign-in code for %1: (\\d{4})").arg(phone));
        QString code;
        // The log line may come later than the screen change, so the output is searched again
        // until the code appears. With no match, captured(1) is empty.
        const bool logged = QTest::qWaitFor(
            [&] {
                code = codeLine.match(QString::fromUtf8(m_server->output())).captured(1);
                return !code.isEmpty();
            },
            10000);
        auto *verify = qobject_cast<QXLoginVerify *>(m_rig->router->currentScreen());
        if (!logged || !verify) {
            return false;
        }
        // One digit goes in each box: a code of 0427 puts "2" in box 2. The code stays a string,
        // which keeps a leading zero.
        for (int box = 0; box < 4; ++box) {
            verify->editBox(box, code.mid(box, 1));
        }
        // Nothing is pressed after the last digit; filling the fourth box has to be enough to
        // reach home.
        return QTest::qWaitFor([&] { return current() == QXConstants::QXHOME_SCENE_NAME; }, 30000);
    }

    // Loads the file afresh, so it checks what was written to disk and not what the app holds in
    // memory. A file that can't be loaded counts as not saved.
    bool signOutSaved() const
    {
        LoginConfigFile file;
        return file.load(m_rig->conf.loginConfigPath()) &&
               file.value(QStringLiteral("Login"), QStringLiteral("isLoginNeed")) == QVariant(true);
    }

private slots:
    void init()
    {
        if (!KoutouServerProcess::isAvailable()) {
            QSKIP("this build has no koutou-server");
        }
        QVERIFY(m_dataDir.isValid());
        // A server of the test's own, whose log holds the sign-in codes.
        m_server = std::make_unique<KoutouServerProcess>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        m_rig = std::make_unique<ServerRig>();
        // Set before start(), so the app runs on the temporary directory from the beginning.
        m_rig->conf.setDataDirectory(m_dataDir.path());
        m_rig->start(m_server->baseUrl());
    }

    void cleanup()
    {
        // The rig goes first, so the app is gone before the server it talks to.
        m_rig.reset();
        m_server.reset();
    }

    void nicknameLevelSpeedSignOutAnotherNumberDeletion()
    {
        const QString learner = QStringLiteral("13800138000");
        const QString other = QStringLiteral("13900139000");
        m_rig->router->start();
        Mine *mine = openMine();
        QVERIFY(mine);

        // The nickname, stored on the server and shown.
        QTRY_VERIFY_WITH_TIMEOUT(!mine->isLoading(), 30000);
        mine->releaseName();
        UserNamePopuppanel *namePopup = mine->namePopup();
        QVERIFY(namePopup->isOpened());
        namePopup->setText(QStringLiteral("口语达人"));
        namePopup->releaseModify();
        QTRY_VERIFY_WITH_TIMEOUT(!namePopup->isOpened(), 30000);
        // Asked once, without polling: by the time the popup closes, the server must already hold
        // the name.
        QCOMPARE(userInfo(learner).value("userInfo").toObject().value("nickName").toString(),
                 QStringLiteral("口语达人"));
        // The tab's own text may be refreshed later, so this one is polled.
        QTRY_COMPARE_WITH_TIMEOUT(mine->shownName(), QStringLiteral("口语达人"), 30000);

        // Level and speed, from the settings opened on the personal tab.
        mine->pressEntry(Mine::SettingsEntry);
        mine->releaseEntry(Mine::SettingsEntry);
        auto *setting = qobject_cast<Setting *>(m_rig->router->currentScreen());
        QVERIFY(setting);
        QTRY_VERIFY_WITH_TIMEOUT(setting->busyText().isEmpty(), 30000);
        // The index is looked up by name, so the test doesn't depend on the order of the levels.
        // The speed below is chosen the same way.
        setting->pressLevel(Setting::levelNames().indexOf(QStringLiteral("B1")));
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->conf.QXUserLevel(), QStringLiteral("B1"), 30000);
        setting->pressSpeed(Setting::speedNames().indexOf(QStringLiteral("快速")));
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->conf.QXUserSpeed(), QStringLiteral("快速"), 30000);
        // The configuration has shown the app's side of both changes; this reads what the server
        // stored.
        const QJsonObject stored =
            m_rig->call(QStringLiteral("/logic/user/getSettingInfo"), {{"userId", learner}})
                .value("settingInfo")
                .toObject();
        QCOMPARE(stored.value("level").toString(), QStringLiteral("B1"));
        QCOMPARE(stored.value("speed").toString(), QStringLiteral("快速"));
        setting->pressBack();
        QCOMPARE(current(), QXConstants::QXMINE_SCENE_NAME);
        // The course tab lists the courses of the new level.
        m_rig->router->commandBar()->pressTab(CommandBar::COURSE);
        auto *courses = qobject_cast<CourseHome *>(m_rig->router->currentScreen());
        QVERIFY(courses);
        // The level may match while the list is still on its way, so both are needed before the
        // rows are counted.
        QTRY_VERIFY_WITH_TIMEOUT(
            courses->listLevel() == QStringLiteral("B1") && !courses->isListPending(), 30000);
        QVERIFY(courses->cards()->rowCount() > 0);

        // The level test opens from the menu and its back button returns here.
        openMine();
        // The panel supplies the rectangle, so a changed layout needs no new coordinates here.
        // Press and release both land on its centre.
        const QRectF test = MineMenuPanel::areaRect(MineMenuPanel::EnglishTest);
        mine->menu()->pressAt(test.center().x(), test.center().y());
        mine->menu()->releaseAt(test.center().x(), test.center().y());
        auto *levelTest = qobject_cast<QXLevelTest *>(m_rig->router->currentScreen());
        QVERIFY(levelTest);
        QCOMPARE(levelTest->backNodeName(), QXConstants::QXMINE_SCENE_NAME);
        levelTest->releaseBack();
        QCOMPARE(current(), QXConstants::QXMINE_SCENE_NAME);

        // Sign-out: the host's, the file's, the phone-number screen.
        mine->releaseLogout();
        // The count runs on for the life of the host: 1 after this sign-out, 2 after the deletion
        // further down.
        QCOMPARE(m_rig->host.callCount(QStringLiteral("userLogout")), 1);
        QVERIFY(signOutSaved());
        QCOMPARE(current(), QXConstants::QXLOGIN_SCENE_NAME);

        // Another number signs in; the kept personal tab acts for it.
        QVERIFY(signsInOnTheScreens(other));
        QVERIFY(!m_rig->conf.signedOutOnThisDevice());
        QCOMPARE(m_rig->conf.QXUserId(), other);
        QCOMPARE(current(), QXConstants::QXHOME_SCENE_NAME);
        // The server's name for the second number is the expected value for the checks that
        // follow. It must differ from the name given to the first learner, or the two records have
        // been mixed up.
        const QString otherName =
            userInfo(other).value("userInfo").toObject().value("nickName").toString();
        QVERIFY(otherName != QStringLiteral("口语达人"));
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->conf.QXNickname(), otherName, 30000);
        // Compares pointers: the tab must be the same object as before the sign-out, now showing
        // the new number's name.
        QVERIFY(openMine() == mine);
        QTRY_COMPARE_WITH_TIMEOUT(mine->shownName(), Mine::shownNameOf(otherName, other), 30000);

        // Its account deleted: gone on the server, the app on the sign-in screen.
        const QRectF area = MineMenuPanel::areaRect(MineMenuPanel::DeleteUser);
        mine->menu()->pressAt(area.center().x(), area.center().y());
        mine->menu()->releaseAt(area.center().x(), area.center().y());
        // Releasing the menu entry only opens the popup; the deletion starts with its confirm
        // button.
        QVERIFY(mine->deletePopup()->isOpened());
        mine->deletePopup()->releaseConfirm();
        QTRY_COMPARE_WITH_TIMEOUT(current(), QXConstants::QXLOGIN_SCENE_NAME, 30000);
        QCOMPARE(m_rig->host.callCount(QStringLiteral("userLogout")), 2);
        // The defaults are chosen so that a reply without a retCode fails both checks: it reads as
        // 0 here, where an error is expected, and as -1 below, where success is.
        QVERIFY(userInfo(other).value("retCode").toInt(0) != 0);
        QCOMPARE(userInfo(learner).value("retCode").toInt(-1), 0); // the other learner stays
    }
};

QTEST_MAIN(TestMineE2e)
#include "tst_mine_e2e.moc"
