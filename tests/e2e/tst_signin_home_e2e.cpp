#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "DialogScene.h"
#include "DialogSceneActionPanel.h"
#include "FreeTalkScene.h"
#include "KoutouServerProcess.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXHhome.h"
#include "QXLogin.h"
#include "QXLoginVerify.h"
#include "SceneNodeModel.h"
#include "ServerRig.h"
#include "TextTopicPopup.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// A new learner on a laptop against the real koutou-server: signs in with
// the code from the server's log, lands on home, has a scene written for a
// typed topic and practises it, then opens free talk from home.
class TestSignInHomeE2e : public QObject
{
    Q_OBJECT

private slots:
    void newLearnerSignsInAndPractisesATypedTopic()
    {
        if (!KoutouServerProcess::isAvailable()) {
            QSKIP("this build has no koutou-server");
        }
        const QString number = QStringLiteral("13912345678");
        // A server of the test's own, whose log the test reads.
        KoutouServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ServerRig rig;
        rig.start(server.baseUrl());
        QTemporaryDir dataDir;
        rig.conf.setDataDirectory(dataDir.path());
        rig.conf.setQXUserId(QString());
        appmain &router = *rig.router;
        router.start();
        router.display(QXConstants::QXLOGIN_SCENE_NAME);

        auto *login =
            qobject_cast<QXLogin *>(router.screens()->find(QXConstants::QXLOGIN_SCENE_NAME));
        QVERIFY(login && login->isVisible());
        login->setPhoneText(number);
        login->releaseAgreement(true);
        login->pressGetCode();
        QVERIFY(rig.settle(
            [&] { return router.currentDisplayName() == QXConstants::QXLOGINVERIFY_SCENE_NAME; },
            20000));

        // The development server writes the code to its log.
        const QRegularExpression logged(
            QStringLiteral("sign-in code for %1: (\\d{4})").arg(number));
        QString code;
        QVERIFY(rig.settle(
            [&] {
                code = logged.match(QString::fromUtf8(server.output())).captured(1);
                return !code.isEmpty();
            },
            10000));
        auto *verify = qobject_cast<QXLoginVerify *>(
            router.screens()->find(QXConstants::QXLOGINVERIFY_SCENE_NAME));
        QVERIFY(verify);
        verify->editBox(0, code);
        QVERIFY(rig.settle(
            [&] { return router.currentDisplayName() == QXConstants::QXHOME_SCENE_NAME; }, 20000));
        QCOMPARE(rig.conf.QXUserId(), number);
        QCOMPARE(rig.conf.QXUserInfo().value("userId").toString(), number);
        QCOMPARE(rig.host.lastLoginInfo.value("userId").toString(), number);

        // A topic typed on home becomes a dialog practice of a new scene.
        auto *home =
            qobject_cast<QXHhome *>(router.screens()->find(QXConstants::QXHOME_SCENE_NAME));
        auto *dialog = qobject_cast<DialogScene *>(
            router.getSceneNodeByName(QXConstants::QXDIALOG_SCENE_NAME));
        ConversationPractice *practice = dialog->practice();
        rig.silence(practice->avatar()->player());
        rig.silence(practice->robot()->player());
        rig.silence(practice->actionPanel()->echoPlayer());
        router.display(QXConstants::QXHOME_SCENE_NAME);
        home->pressTopicEntry();
        home->topicPopup()->editText(QStringLiteral("ordering a coffee at a cafe"));
        home->topicPopup()->pressCreate();
        QVERIFY(home->isWaiting());
        QVERIFY(rig.settle([&] {
            return router.currentDisplayName() == QXConstants::QXDIALOG_SCENE_NAME &&
                   practice->conversation()->rowCount() > 0 && practice->hint().has_value();
        }));
        QVERIFY(dialog->sceneId().startsWith(QStringLiteral("user-")));
        QCOMPARE(dialog->backNodeName(), QXConstants::QXHOME_SCENE_NAME);
        QVERIFY(!home->isWaiting());

        // The new scene is the learner's own on the server.
        const QJsonObject info =
            rig.call(QStringLiteral("/logic/content/getSceneInfo"),
                     QJsonObject{{"userId", number}, {"scId", dialog->sceneId()}});
        QCOMPARE(info.value("retCode").toInt(-1), 0);

        // Back on home, free talk opens and its first exchange arrives.
        dialog->pressBack();
        QVERIFY(rig.settle(
            [&] { return router.currentDisplayName() == QXConstants::QXHOME_SCENE_NAME; }, 10000));
        home->releaseFreeTalkEntry();
        FreeTalkScene *talk = nullptr;
        for (SceneNode *node : router.screens()->nodes()) {
            talk = talk ? talk : qobject_cast<FreeTalkScene *>(node);
        }
        QVERIFY(talk && talk->isVisible());
        rig.silence(talk->practice()->avatar()->player());
        rig.silence(talk->practice()->robot()->player());
        QVERIFY(rig.settle([&] { return talk->practice()->hint().has_value(); }));
    }
};

QTEST_MAIN(TestSignInHomeE2e)
#include "tst_signin_home_e2e.moc"
