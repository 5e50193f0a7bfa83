/*
 * Tests the code screen by raising the host's code event, editing the boxes and checking what is
 * sent, shown and stored. The fourth digit in a complete row of boxes submits by itself, so there
 * is no separate send step. Each test therefore scripts the sign-in reply and announces any
 * expected log line before typing the last digit. A success stores the learner in the settings,
 * the file and the host and leads home; a failure must leave all three untouched.
 */
#include "AppPlugin.h"
#include "LoginRig.h"
#include "QXLogin.h"
#include "QXLoginVerify.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The failure table holds Reply values in a column, which needs this declaration at global scope.
Q_DECLARE_METATYPE(ScriptedHttpServer::Reply)

// The code screen: the four boxes, the sign-in request and what a success
// stores, every failure, and the router's handling of the host's code event.
class TestQXLoginVerify : public QObject
{
    Q_OBJECT

    static constexpr const char *Number = "13912345678";

    // The code screen for Number, opened as the host opens it.
    static QXLoginVerify *openCodeScreen(LoginRig &rig, const QString &number = Number)
    {
        // The event is handled before raise() returns, so the new screen can be looked up at once.
        rig.host.raise(QString::fromLatin1(AppPlugin::LoginVerify),
                       {{QStringLiteral("phoneNumber"), number}});
        return rig.screen<QXLoginVerify>(QXConstants::QXLOGINVERIFY_SCENE_NAME);
    }

    // One edit per box: "4719" becomes 4 in box 0, 7 in box 1, 1 in box 2 and 9 in box 3, and the
    // last edit submits.
    static void type(QXLoginVerify *verify, const QString &code)
    {
        for (int i = 0; i < code.size(); ++i) {
            verify->editBox(i, code.mid(i, 1));
        }
    }

    // Covers each place where a success leaves its mark: the settings in memory, the file on disk
    // and the host.
    static bool storedNothing(LoginRig &rig)
    {
        return rig.conf.QXUserId().isEmpty() && !rig.conf.hasUserInfo() &&
               !QFile::exists(rig.conf.loginConfigPath()) &&
               rig.host.callCount(QStringLiteral("saveLoginInfo")) == 0;
    }

private slots:
    // Each edit is "box:text"; the boxes and the focused box afterwards, and
    // the code sent (-1: nothing sent).
    void typing_data()
    {
        // Boxes count from 0 in "edits" and "focused", but from 1 in the row names: "1:8" edits
        // what the name calls box 2.
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("sentCode");
        QTest::newRow("three digits move on")
            << QStringList{"0:1", "1:2", "2:3"} << QStringList{"1", "2", "3", ""} << 3 << -1;
        // A digit in an earlier box starts the code over from there: 5 in box 0 empties boxes 1
        // and 2 and moves the focus to box 1.
        QTest::newRow("box 1 again empties the rest")
            << QStringList{"0:1", "1:2", "2:3", "0:5"} << QStringList{"5", "", "", ""} << 1 << -1;
        QTest::newRow("box 2 again empties 3 and 4")
            << QStringList{"0:1", "1:2", "2:3", "1:8"} << QStringList{"1", "8", "", ""} << 2 << -1;
        QTest::newRow("four digits submit") << QStringList{"0:4", "1:7", "2:1", "3:9"}
                                            << QStringList{"4", "7", "1", "9"} << 3 << 4719;
        // The code travels as a number, so the leading zero is lost: 0123 goes out as 123.
        QTest::newRow("0123 is sent as 123") << QStringList{"0:0", "1:1", "2:2", "3:3"}
                                             << QStringList{"0", "1", "2", "3"} << 3 << 123;
        // The last box being filled is not enough; the other three are empty, so nothing is sent.
        QTest::newRow("box 4 alone does not submit")
            << QStringList{"3:9"} << QStringList{"", "", "", "9"} << 3 << -1;
        QTest::newRow("a letter is dropped")
            << QStringList{"0:a"} << QStringList{"", "", "", ""} << 0 << -1;
        // The four bytes are one character outside the 16-bit range, held by QString as two units;
        // neither is a digit, so the box stays empty.
        QTest::newRow("an emoji is dropped") << QStringList{QString::fromUtf8("0:\xF0\x9F\x98\x80")}
                                             << QStringList{"", "", "", ""} << 0 << -1;
        QTest::newRow("letters around a digit")
            << QStringList{"0:x7y"} << QStringList{"7", "", "", ""} << 1 << -1;
        // The field reports its whole text, "17", after 7 is typed behind the 1. The digit already
        // in the box is dropped and the new one stays; the next row does the same with the new
        // digit in front.
        QTest::newRow("a second digit in a full box replaces it")
            << QStringList{"0:1", "0:17"} << QStringList{"7", "", "", ""} << 1 << -1;
        QTest::newRow("a second digit before a full box's replaces it")
            << QStringList{"0:1", "0:71"} << QStringList{"7", "", "", ""} << 1 << -1;
        // Typing 2 had already moved the focus to box 2, and emptying box 1 leaves it there.
        QTest::newRow("emptying a box does not move on")
            << QStringList{"0:1", "1:2", "1:"} << QStringList{"1", "", "", ""} << 2 << -1;
        QTest::newRow("a pasted code fills the boxes")
            << QStringList{"0:2468"} << QStringList{"2", "4", "6", "8"} << 3 << 2468;
        // The blank takes up no box: the digits close up to 1234, which is then sent.
        QTest::newRow("a pasted code with spaces")
            << QStringList{"0:12 34"} << QStringList{"1", "2", "3", "4"} << 3 << 1234;
        // The paste fills boxes 1 and 2 and the focus goes to box 3, which is still empty, so
        // nothing is sent.
        QTest::newRow("a paste into box 2")
            << QStringList{"0:5", "1:98"} << QStringList{"5", "9", "8", ""} << 3 << -1;
        // Starting at box 2 there is room for 9 and 8 only; 7, 6 and 5 are dropped. Boxes 0 and 1
        // are empty, so the code is not sent although the last box is full.
        QTest::newRow("a paste too long for the boxes")
            << QStringList{"2:98765"} << QStringList{"", "", "9", "8"} << 3 << -1;
    }

    void typing()
    {
        QFETCH(QStringList, edits);
        QFETCH(QStringList, boxes);
        QFETCH(int, focused);
        QFETCH(int, sentCode);
        LoginRig rig;
        // Held, so the hint and the locked boxes can be checked while the code is still being
        // verified.
        rig.server.setReply("/logic/user/loginByPhone", ScriptedHttpServer::Reply::hold());
        QXLoginVerify *verify = openCodeScreen(rig);
        QVERIFY(verify && verify->isVisible());
        QCOMPARE(verify->focusedBox(), 0);
        for (const QString &edit : edits) {
            // Everything after the first colon is the text, so "1:" edits box 1 with an empty
            // string.
            verify->editBox(edit.section(':', 0, 0).toInt(), edit.section(':', 1));
        }
        QCOMPARE(verify->boxes(), boxes);
        QCOMPARE(verify->focusedBox(), focused);
        if (sentCode < 0) {
            // Without this pause a request sent by mistake might not have arrived when it is
            // counted.
            QTest::qWait(100);
            QCOMPARE(rig.server.requestCount("/logic/user/loginByPhone"), 0);
            return;
        }
        QCOMPARE(verify->hintText(), QXLoginVerify::CheckingHint);
        QTRY_COMPARE_WITH_TIMEOUT(rig.server.heldCount(), 1, 10000);
        const QJsonObject sent = rig.server.requests("/logic/user/loginByPhone").first().json();
        QCOMPARE(sent.value("phoneNumber").toString(), QString::fromLatin1(Number));
        // Must be a JSON number: toInt() on a text would give 0 and hide the real reason for a
        // mismatch.
        QVERIFY(sent.value("code").isDouble());
        QCOMPARE(sent.value("code").toInt(), sentCode);
        // While the code is checked the boxes take no edits.
        verify->editBox(0, QStringLiteral("5"));
        QCOMPARE(verify->boxes(), boxes);
    }

    void successSignsTheLearnerIn()
    {
        LoginRig rig;
        rig.server.setReply(
            "/logic/user/loginByPhone",
            ScriptedHttpServer::Reply::json(
                R"({"retCode":0,"userInfo":{"userId":"13912345678","nickName":"小明","level":"A1","isTested":true}})"));
        QXLoginVerify *verify = openCodeScreen(rig);
        // The screen is deleted after a success, so verify must not be used once home is shown.
        QPointer<QXLoginVerify> watched(verify);
        type(verify, QStringLiteral("4719"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.router->currentDisplayName(), QXConstants::QXHOME_SCENE_NAME,
                                  10000);
        QCOMPARE(rig.conf.QXUserId(), QString::fromLatin1(Number));
        QCOMPARE(rig.conf.QXNickname(), QStringLiteral("小明"));
        QCOMPARE(rig.conf.QXUserLevel(), QStringLiteral("A1"));
        QVERIFY(rig.conf.QXUserIsTested());
        QVERIFY(!rig.conf.isLoginNeed());
        QCOMPARE(rig.conf.QXUserInfo().value("nickName").toString(), QStringLiteral("小明"));
        // The host gets the learner's data together with a signed-in flag.
        QCOMPARE(rig.host.lastLoginInfo.value("userId").toString(), QString::fromLatin1(Number));
        QCOMPARE(rig.host.lastLoginInfo.value("isLoggedIn").toBool(), true);

        // "qxlogin.cfg" as the next start reads it.
        QXClientConf next;
        next.setDataDirectory(rig.dataDir.path());
        // Set to the opposite first, so that the false below can only come from the file.
        next.setIsLoginNeed(true);
        QVERIFY(next.loadConf());
        QVERIFY(!next.isLoginNeed());
        QCOMPARE(next.QXUserId(), QString::fromLatin1(Number));

        // Gone from the router's list when home appears, while the deletion itself may come later
        // and is awaited.
        QCOMPARE(rig.countOf(QXConstants::QXLOGINVERIFY_SCENE_NAME), 0);
        QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 10000);
    }

    // The practice screens are kept for the app's life: made before a new
    // sign-in, they still act for the learner signed in now.
    void keptPracticeScreensFollowTheNewLearner()
    {
        LoginRig rig;
        // The first learner is set before the practice screen is made, so a screen that remembered
        // its learner would send this id below.
        rig.conf.setQXUserId(QStringLiteral("13800000001"));
        QVERIFY(rig.router->getSceneNodeByName(QXConstants::QXDIALOG_SCENE_NAME));
        // An empty userInfo object still counts as a success. It has no userId, so the id expected
        // at the end can only come from the number the code screen was opened for.
        rig.server.setReply("/logic/user/loginByPhone",
                            ScriptedHttpServer::Reply::json(R"({"retCode":0,"userInfo":{}})"));
        rig.server.setReply("/logic/content/getSceneInfo", ScriptedHttpServer::Reply::hold());
        type(openCodeScreen(rig), QStringLiteral("4719"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.router->currentDisplayName(), QXConstants::QXHOME_SCENE_NAME,
                                  10000);
        rig.router->_on_start_practice_scene(QStringLiteral("coffee-shop"),
                                             QStringLiteral("DIALOG"));
        // The sign-in was answered at once, so the one held request is the one for the scene.
        QTRY_COMPARE_WITH_TIMEOUT(rig.server.heldCount(), 1, 10000);
        QCOMPARE(rig.server.requests("/logic/content/getSceneInfo").first().json().value("userId"),
                 QJsonValue(QString::fromLatin1(Number)));
    }

    // The rows differ in how far the reply gets: no transfer, no JSON, no retCode, a refusal, and
    // a success without a userInfo object.
    void failureEmptiesTheBoxes_data()
    {
        QTest::addColumn<ScriptedHttpServer::Reply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("logged");
        // The learner sees the screen's own wrong-code text; the server's errorMsg goes only to
        // the log.
        QTest::newRow("wrong code")
            << ScriptedHttpServer::Reply::json(R"({"retCode":7,"errorMsg":"验证码错误"})")
            << QXLoginVerify::WrongCodeError
            << "##server failed to loginByPhone request,error: 验证码错误";
        QTest::newRow("transfer failed")
            << ScriptedHttpServer::Reply::drop() << QXLoginVerify::NetworkError
            << "##server failed to handle loginByPhone request,error";
        QTest::newRow("not JSON") << ScriptedHttpServer::Reply::text("<html>")
                                  << QXLoginVerify::ServerError
                                  << "##unexcepted response in loginByPhone request:<html>";
        QTest::newRow("no retCode")
            << ScriptedHttpServer::Reply::json(R"({"userInfo":{"nickName":"x"}})")
            << QXLoginVerify::ServerError
            << R"(##unexcepted response in loginByPhone request:{"userInfo":{"nickName":"x"}})";
        // retCode 0 alone does not sign anyone in: userInfo must be present and an object, as this
        // row and the next show.
        QTest::newRow("userInfo not an object")
            << ScriptedHttpServer::Reply::json(R"({"retCode":0,"userInfo":"x"})")
            << QXLoginVerify::ServerError
            << R"(##unexcepted response in loginByPhone request:{"retCode":0,"userInfo":"x"})";
        QTest::newRow("no userInfo")
            << ScriptedHttpServer::Reply::json(R"({"retCode":0})") << QXLoginVerify::ServerError
            << R"(##unexcepted response in loginByPhone request:{"retCode":0})";
    }

    void failureEmptiesTheBoxes()
    {
        QFETCH(ScriptedHttpServer::Reply, reply);
        QFETCH(QString, shown);
        QFETCH(QString, logged);
        LoginRig rig;
        rig.server.setReply("/logic/user/loginByPhone", reply);
        QXLoginVerify *verify = openCodeScreen(rig);
        // Records the focus signals too, because a view that follows the signal would miss a reset
        // that changes only focusedBox().
        QSignalSpy focus(verify, &QXLoginVerify::focusMoved);
        // Escaped because the replies contain braces, and anchored so that nothing may follow the
        // expected text.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(logged) +
                                                               QLatin1Char('$')));
        type(verify, QStringLiteral("1234"));
        QTRY_VERIFY_WITH_TIMEOUT(verify->isErrorVisible(), 10000);
        QCOMPARE(verify->errorText(), shown);
        // A list of four null strings, which QString compares as equal to empty ones.
        QCOMPARE(verify->boxes(), QStringList(4));
        QCOMPARE(verify->focusedBox(), 0);
        QCOMPARE(focus.last().at(0).toInt(), 0);
        QVERIFY(!verify->isBusy());
        QVERIFY(verify->hintText().endsWith(QString::fromLatin1(Number)));
        QCOMPARE(rig.router->currentDisplayName(), QXConstants::QXLOGINVERIFY_SCENE_NAME);
        QVERIFY(storedNothing(rig));
        // The panel goes away by itself; waiting for that first keeps the second try apart from
        // the first failure.
        QTRY_VERIFY_WITH_TIMEOUT(!verify->isErrorVisible(), 10000);

        // Another try goes out.
        rig.server.setReply("/logic/user/loginByPhone",
                            ScriptedHttpServer::Reply::json(R"({"retCode":7,"errorMsg":"x"})"));
        type(verify, QStringLiteral("5678"));
        // Two requests in total show that the boxes take edits again and submit after a failure.
        QTRY_COMPARE_WITH_TIMEOUT(rig.server.requestCount("/logic/user/loginByPhone"), 2, 10000);
    }

    void requestThatCannotStartKeepsTheBoxes()
    {
        LoginRig rig;
        QXLoginVerify *verify = openCodeScreen(rig);
        // Emptied after the screen was opened, so only the sign-in request is affected.
        rig.conf.setQXLogicServerUrl(QString());
        QTest::ignoreMessage(QtCriticalMsg, "An error occurred in the loginByPhone HTTP request.");
        type(verify, QStringLiteral("1234"));
        // The digits stay, unlike after a failed reply, which empties the boxes. The failure is
        // known before type() returns, so nothing is awaited.
        QCOMPARE(verify->boxes(), (QStringList{"1", "2", "3", "4"}));
        QVERIFY(!verify->isErrorVisible());
        QVERIFY(storedNothing(rig));
    }

    void backReturnsToThePhoneNumberScreen_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("back button") << false;
        QTest::newRow("back key") << true;
    }

    // The key goes through the router and the button straight to the screen, but both must end in
    // the same state.
    void backReturnsToThePhoneNumberScreen()
    {
        QFETCH(bool, byKey);
        LoginRig rig;
        QXLoginVerify *verify = openCodeScreen(rig);
        if (byKey) {
            rig.router->handleBack();
        } else {
            verify->pressBack();
        }
        QCOMPARE(rig.router->currentDisplayName(), QXConstants::QXLOGIN_SCENE_NAME);
        QVERIFY(rig.screen<QXLogin>(QXConstants::QXLOGIN_SCENE_NAME)->isVisible());
        QCOMPARE(rig.countOf(QXConstants::QXLOGINVERIFY_SCENE_NAME), 0);
        // The code screen uses the back key itself, so the host must not be told about it.
        QCOMPARE(rig.host.callCount(QStringLiteral("QXOnBack")), 0);
    }

    // A second code event while a code screen is shown replaces it: one
    // code screen, for the newer number, and the back key reaches it.
    void secondCodeEventReplacesTheCodeScreen()
    {
        LoginRig rig;
        // Cleared when the screen is deleted, so the comparison below cannot be fooled by a new
        // screen at the same address.
        QPointer<QXLoginVerify> first = openCodeScreen(rig, QStringLiteral("13800000001"));
        QXLoginVerify *second = openCodeScreen(rig, QStringLiteral("13800000002"));
        QCOMPARE(rig.countOf(QXConstants::QXLOGINVERIFY_SCENE_NAME), 1);
        QVERIFY(second != first);
        QCOMPARE(second->phoneNumber(), QStringLiteral("13800000002"));
        QVERIFY(second->isVisible());
        // Leads to the phone-number screen only if the key reaches the second screen and not the
        // replaced one.
        rig.router->handleBack();
        QCOMPARE(rig.router->currentDisplayName(), QXConstants::QXLOGIN_SCENE_NAME);
        QCOMPARE(rig.countOf(QXConstants::QXLOGINVERIFY_SCENE_NAME), 0);
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 10000);
    }
};

// The moc output for the test class is included below because the class is declared in this source
// file and not in a header.
QTEST_MAIN(TestQXLoginVerify)
#include "tst_qxloginverify.moc"
