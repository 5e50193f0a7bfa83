#include "FakeAppPlugin.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "SceneNode.h"
#include "SceneNodeModel.h"
#include "appmain.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The main window against the real koutou-server: the user record at start
// and after a host sign-in, and an unknown user sent to sign in.
class TestShellE2e : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;
    QProcess m_server;
    QString m_baseUrl;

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
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(QStringLiteral(KOUTOU_SERVER_BINARY),
                       {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                        m_data.path(), QStringLiteral("--seed"), QStringLiteral(KOUTOU_SEED_DIR)});
        QVERIFY(m_server.waitForStarted(10000));
        const QRegularExpression listening(QStringLiteral(R"(listening on (http://[0-9.]+:\d+))"));
        QByteArray output;
        while (m_baseUrl.isEmpty() && m_server.waitForReadyRead(20000)) {
            output += m_server.readAll();
            const auto match = listening.match(QString::fromUtf8(output));
            if (match.hasMatch()) {
                m_baseUrl = match.captured(1);
            }
        }
        QVERIFY2(!m_baseUrl.isEmpty(), output.constData());
    }

    void cleanupTestCase()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    void seedLearnerAtStart()
    {
        QXConstants constants;
        QXClientConf conf;
        conf.setQXLogicServerUrl(m_baseUrl);
        conf.start(QSizeF(600, 1067), nullptr, QStringLiteral("13800138000"));
        appmain router(&conf, nullptr, appmain::defaultScreens(), &constants);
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
        conf.setQXUserId(QStringLiteral("13999999999"));
        appmain router(&conf, nullptr, appmain::defaultScreens(), &constants);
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
        FakeAppPlugin host;
        appmain router(&conf, &host, appmain::defaultScreens(), &constants);
        router.start();
        QCOMPARE(visibleScreens(router), QStringList{});
        QSignalSpy stored(&conf, &QXClientConf::QXUserInfoChanged);
        host.raise(AppPlugin::LoginPassed, {{"phoneNumber", "13800138000"}});
        QCOMPARE(visibleScreens(router), QStringList{QXConstants::QXHOME_SCENE_NAME});
        QVERIFY(stored.wait(10000));
        QCOMPARE(conf.QXUserInfo().value("userId").toString(), QStringLiteral("13800138000"));
    }
};

QTEST_GUILESS_MAIN(TestShellE2e)
#include "tst_shell_e2e.moc"
