/*
 * Tests the phone-number screen first by itself, for the number rule and the starting text, and
 * then inside the app for requests, failures and host calls. A request goes out only with a valid
 * number and a ticked agreement, so the request tests set both before pressing. The log line of a
 * failure is announced before the press, and results that depend on a reply are awaited. A success
 * removes the screen, so pointers to it must not be used afterwards.
 */
#include "LoginRig.h"
#include "QXLogin.h"
#include "QXLoginVerify.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Needed to carry a Reply in the failure table; must be at global scope and precede its use there.
Q_DECLARE_METATYPE(ScriptedHttpServer::Reply)

// The phone-number screen: the number rule, the agreement, the get-code
// request and its failures, and the hand-over to the code screen.
class TestQXLogin : public QObject
{
    Q_OBJECT

    static QXLogin *showLogin(LoginRig &rig)
    {
        rig.router->display(QXConstants::QXLOGIN_SCENE_NAME);
        return rig.screen<QXLogin>(QXConstants::QXLOGIN_SCENE_NAME);
    }

private slots:
    // The rule as the rows pin it down: exactly 11 ASCII digits, with 13 and 19 accepted as the
    // start and 10 and 12 refused. Nothing is trimmed or stripped, so a trailing blank or a
    // country code makes the number invalid.
    void numberRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("11 digits, 13") << "13800138000" << true;
        QTest::newRow("11 digits, 19") << "19912345678" << true;
        QTest::newRow("11 digits, 12") << "12800138000" << false;
        QTest::newRow("11 digits, 10") << "10800138000" << false;
        QTest::newRow("10 digits") << "1380013800" << false;
        QTest::newRow("12 digits") << "138001380001" << false;
        QTest::newRow("a space") << "138 00138000" << false;
        QTest::newRow("trailing space") << "13800138000 " << false;
        QTest::newRow("leading +") << "+13800138000" << false;
        QTest::newRow("country code") << "+8613800138000" << false;
        // The last character is a digit in Unicode but not in ASCII; a check that accepts any
        // Unicode digit would wrongly let it through.
        QTest::newRow("full-width digit") << QString::fromUtf8("1380013800０") << false;
        QTest::newRow("empty") << "" << false;
    }

    void numberRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(QXLogin::isValidPhoneNumber(text), valid);

        // Neither a router nor settings are needed for the rule, so the button can be tested on a
        // bare screen.
        QXLogin screen(nullptr, nullptr);
        screen.setPhoneText(text);
        QCOMPARE(screen.isGetCodeEnabled(), valid);
    }

    void fieldStartsWithTheSignedInNumber()
    {
        QXClientConf conf;
        // Without a stored user id the field starts empty. The id is read on construction, so the
        // second screen is made after it is set.
        QCOMPARE(QXLogin(nullptr, &conf).phoneText(), QString());
        conf.setQXUserId(QStringLiteral("13800138000"));
        QXLogin screen(nullptr, &conf);
        QCOMPARE(screen.phoneText(), QStringLiteral("13800138000"));
        QVERIFY(screen.isGetCodeEnabled());
    }

    void untickedAgreementShowsTheNoticeAndSendsNothing()
    {
        LoginRig rig;
        QXLogin *login = showLogin(rig);
        QVERIFY(login);
        login->setPhoneText(QStringLiteral("13800138000"));
        QVERIFY(!login->isNoticeVisible());

        login->pressGetCode();
        QVERIFY(login->isNoticeVisible());
        // Leaves time for an unwanted request to arrive before the count is taken as proof.
        QTest::qWait(100);
        QCOMPARE(rig.server.requestCount("/logic/user/getVerifyCode"), 0);

        // The argument is the new state of the tick: ticking hides the notice, unticking brings it
        // back without another press.
        login->releaseAgreement(true);
        QVERIFY(!login->isNoticeVisible());
        login->releaseAgreement(false);
        QVERIFY(login->isNoticeVisible());
    }

    // The code screen gets the number that was sent, even when the field is
    // edited while the reply is on its way; one code screen at a time.
    void successHandsTheSentNumberToANewCodeScreen()
    {
        LoginRig rig;
        QXLogin *login = showLogin(rig);
        // Held, so that the field can be edited while the request is still open.
        rig.server.setReply("/logic/user/getVerifyCode", ScriptedHttpServer::Reply::hold());
        login->setPhoneText(QStringLiteral("13912345678"));
        login->releaseAgreement(true);
        login->pressGetCode();
        QTRY_COMPARE_WITH_TIMEOUT(rig.server.heldCount(), 1, 10000);
        QVERIFY(login->isBusy());
        const QJsonObject sent = rig.server.requests("/logic/user/getVerifyCode").first().json();
        // The id is spelt with two letters O, not zeros.
        QCOMPARE(sent.value("qxId").toString(), QStringLiteral("QXOO1"));
        QCOMPARE(sent.value("phoneNumber").toString(), QStringLiteral("13912345678"));

        // From here the field and the number sent differ; the code screen must show 13912345678,
        // not this one.
        login->setPhoneText(QStringLiteral("13700000000"));
        // Turns null when the screen is deleted, which a plain pointer could not show.
        QPointer<QXLogin> watched(login);
        rig.server.releaseHeld(ScriptedHttpServer::Reply::json(R"({"retCode":0})"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.router->currentDisplayName(),
                                  QXConstants::QXLOGINVERIFY_SCENE_NAME, 10000);
        auto *verify = rig.screen<QXLoginVerify>(QXConstants::QXLOGINVERIFY_SCENE_NAME);
        QVERIFY(verify && verify->isVisible());
        QCOMPARE(verify->phoneNumber(), QStringLiteral("13912345678"));
        QVERIFY(verify->hintText().endsWith(QStringLiteral("13912345678")));
        // The old screen leaves the router's list at once but may be deleted later, so the count
        // is compared directly and the deletion is awaited.
        QCOMPARE(rig.countOf(QXConstants::QXLOGIN_SCENE_NAME), 0);
        QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 10000);

        // Back on a fresh phone-number screen, a second code replaces the
        // first code screen.
        verify->pressBack();
        // Looked up again because the earlier login pointer refers to the deleted screen.
        login = rig.screen<QXLogin>(QXConstants::QXLOGIN_SCENE_NAME);
        QVERIFY(login && login->isVisible());
        QCOMPARE(rig.countOf(QXConstants::QXLOGINVERIFY_SCENE_NAME), 0);
    }

    // The "logged" texts are matched literally, so they must keep the exact spelling the screen
    // logs.
    void failuresShowTheErrorPanel_data()
    {
        QTest::addColumn<ScriptedHttpServer::Reply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("logged");
        QTest::newRow("transfer failed")
            << ScriptedHttpServer::Reply::drop() << QXLogin::NetworkError
            << "##server failed to handle getVefiryCode request,error";
        QTest::newRow("not JSON") << ScriptedHttpServer::Reply::text("busy") << QXLogin::ServerError
                                  << "##unexcepted response in getVefiryCode request:busy";
        QTest::newRow("no retCode")
            << ScriptedHttpServer::Reply::json(R"({"errorMsg":"x"})") << QXLogin::ServerError
            << R"(##unexcepted response in getVefiryCode request:{"errorMsg":"x"})";
        // The server's own text is shown when it sends one; the next row, without errorMsg, falls
        // back to the general server error.
        QTest::newRow("retCode not 0")
            << ScriptedHttpServer::Reply::json(
                   R"({"retCode":4,"errorMsg":"请一分钟后再获取验证码"})")
            << QStringLiteral("请一分钟后再获取验证码")
            << "##server failed to handle getVefiryCode request,error: 请一分钟后再获取验证码";
        QTest::newRow("retCode not 0, no text")
            << ScriptedHttpServer::Reply::json(R"({"retCode":1})") << QXLogin::ServerError
            << "##server failed to handle getVefiryCode request,error: ";
    }

    void failuresShowTheErrorPanel()
    {
        QFETCH(ScriptedHttpServer::Reply, reply);
        QFETCH(QString, shown);
        QFETCH(QString, logged);
        LoginRig rig;
        QXLogin *login = showLogin(rig);
        rig.server.setReply("/logic/user/getVerifyCode", reply);
        login->setPhoneText(QStringLiteral("13800138000"));
        login->releaseAgreement(true);
        // The anchor at the end matters: the line for a failed transfer stops at "error", while
        // the one for a refused request goes on with ": " and the server's text. Without it the
        // first pattern would match both.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(logged) +
                                                               QLatin1Char('$')));
        login->pressGetCode();
        QTRY_VERIFY_WITH_TIMEOUT(login->isErrorVisible(), 10000);
        // The panel hides itself after a while, so its text is read as soon as it shows.
        QCOMPARE(login->errorText(), shown);
        QCOMPARE(rig.router->currentDisplayName(), QXConstants::QXLOGIN_SCENE_NAME);
        QCOMPARE(rig.countOf(QXConstants::QXLOGINVERIFY_SCENE_NAME), 0);
        QVERIFY(!login->isBusy());
        // The panel hides itself.
        QTRY_VERIFY_WITH_TIMEOUT(!login->isErrorVisible(), 10000);
    }

    void requestThatCannotStartIsOnlyLogged()
    {
        LoginRig rig;
        // An empty address makes the request fail before anything is sent, so the checks after the
        // press need no waiting. Unlike a dropped transfer, this shows no error panel.
        rig.conf.setQXLogicServerUrl(QString());
        QXLogin *login = showLogin(rig);
        login->setPhoneText(QStringLiteral("13800138000"));
        login->releaseAgreement(true);
        QTest::ignoreMessage(QtCriticalMsg, "An error occurred in the getVerifyCode HTTP request.");
        login->pressGetCode();
        QVERIFY(!login->isErrorVisible());
        QVERIFY(!login->isBusy());
    }

    void hostCalls()
    {
        LoginRig rig;
        QXLogin *login = showLogin(rig);
        login->releaseServiceAgreement();
        login->releasePrivacyPolicy();
        rig.router->handleBack();
        // Cuts off the calls made during the start. The last entry shows that the back key on this
        // screen is handed to the host.
        QCOMPARE(rig.host.calls().mid(rig.host.calls().indexOf("displayAgreementDoc")),
                 (QStringList{"displayAgreementDoc", "displayPrivateDoc", "QXOnBack"}));

        // Without a host nothing happens, and the back key is not used.
        LoginRig desktop(false);
        QXLogin *alone = showLogin(desktop);
        alone->releaseServiceAgreement();
        alone->releasePrivacyPolicy();
        QVERIFY(!alone->handleBack());
        QCOMPARE(desktop.router->currentDisplayName(), QXConstants::QXLOGIN_SCENE_NAME);
    }
};

// Q_OBJECT is used in a source file here, so the moc output is included after the class.
QTEST_MAIN(TestQXLogin)
#include "tst_qxlogin.moc"
