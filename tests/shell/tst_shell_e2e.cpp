/*
 * Starts one real server for the whole run and points a new configuration and router at it in each
 * test. The router's start shows the first screen and requests the user record, whose answer
 * arrives later through the event loop, so the tests wait on a signal or poll. The visible screens
 * tell which way the router went.
 */
#include "FakeAppPlugin.h"
#include "KoutouServerProcess.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "SceneNode.h"
#include "SceneNodeModel.h"
#include "ScreenCatalog.h"
#include "appmain.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

// The main window against the real koutou-server: the user record at start
// and after a host sign-in, and an unknown user sent to sign in.
class TestShellE2e : public QObject
{
    Q_OBJECT

    KoutouServerProcess m_server;
    QString m_baseUrl;

    // Names come in the order of the model's nodes; an empty list means that no screen is shown.
    QStringList visibleScreens(const appmain &router) const
    {
        QStringList names;
        for (SceneNode *node : router.screens()->nodes()) {
            if (node->isVisible()) {
                names.append(node->name());
            }
        }
        return names;
    }

private slots:
    // Qt Test runs this once before the tests, and a failure here skips them all. The seed folder
    // must be a string literal set at build time, as QStringLiteral takes nothing else.
    void initTestCase()
    {
        QVERIFY2(m_server.start(KoutouServerProcess::DefaultReadyTimeoutMs,
                                {QStringLiteral("--seed"), QStringLiteral(KOUTOU_SEED_DIR)}),
                 qPrintable(m_server.errorString()));
        m_baseUrl = m_server.baseUrl().toString();
    }

    void seedLearnerAtStart()
    {
        QXConstants constants;
        QXClientConf conf;
        conf.setQXLogicServerUrl(m_baseUrl);
        conf.start(QSizeF(600, 1067), nullptr, QStringLiteral("13800138000"));
        appmain router(&conf, nullptr, ScreenCatalog::screens(), &constants);
        // The spy is set up before the router starts, so that no change of the record is missed.
        QSignalSpy stored(&conf, &QXClientConf::QXUserInfoChanged);
        router.start();
        QVERIFY(stored.wait(10000));
        QCOMPARE(conf.QXUserInfo().value("userId").toString(), QStringLiteral("13800138000"));
        QVERIFY(!conf.QXNickname().isEmpty());
        QVERIFY(!conf.QXUserLevel().isEmpty());
        QCOMPARE(visibleScreens(router), QStringList{QXConstants::QXHOME_SCENE_NAME});
    }

    void unknownUserSignsIn()
    {
        QXConstants constants;
        QXClientConf conf;
        conf.setQXLogicServerUrl(m_baseUrl);
        // The id is set directly, without the configuration's own start; the sign-in screen
        // appears only after the server's error reply, hence the polling below.
        conf.setQXUserId(QStringLiteral("13999999999"));
        appmain router(&conf, nullptr, ScreenCatalog::screens(), &constants);
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral(
                                 R"(^##server failed to getUserInfo request,error: .+)")));
        router.start();
        QTRY_COMPARE_WITH_TIMEOUT(visibleScreens(router),
                                  QStringList{QXConstants::QXLOGIN_SCENE_NAME}, 10000);
        QVERIFY(!conf.hasUserInfo());
    }

    void hostSignIn()
    {
        QXConstants constants;
        QXClientConf conf;
        conf.setQXLogicServerUrl(m_baseUrl);
        // The host is declared before the router that points to it, so it outlives the router.
        FakeAppPlugin host;
        appmain router(&conf, &host, ScreenCatalog::screens(), &constants);
        router.start();
        // With a host and no user id, start shows nothing until the host reports a sign-in.
        QCOMPARE(visibleScreens(router), QStringList{});
        QSignalSpy stored(&conf, &QXClientConf::QXUserInfoChanged);
        host.raise(AppPlugin::LoginPassed, {{"phoneNumber", "13800138000"}});
        // The home screen is visible as soon as the event returns, before the record has arrived;
        // only then does the test wait for it.
        QCOMPARE(visibleScreens(router), QStringList{QXConstants::QXHOME_SCENE_NAME});
        QVERIFY(stored.wait(10000));
        QCOMPARE(conf.QXUserInfo().value("userId").toString(), QStringLiteral("13800138000"));
    }
};

QTEST_GUILESS_MAIN(TestShellE2e)
#include "tst_shell_e2e.moc"
