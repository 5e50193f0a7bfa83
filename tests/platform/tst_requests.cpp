/*
 * Posts requests to a scripted server on loopback and looks at what the completed signal delivers:
 * a transfer code, the HTTP status and the body. A reply is scripted for a path before the request
 * goes out, and the spy is attached before posting so that no completion is missed. Bodies then go
 * to QXReplyCheck, either from a completed request or directly, which sorts them by outcome and
 * logs the rejected ones. Expected log lines are announced to QTest before the call that writes
 * them.
 */
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "ReplyText.h"
#include "ScriptedHttpServer.h"

#include <QJsonArray>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

// The request object and the reply checks, over real HTTP to a scripted
// server on loopback.
class TestRequests : public QObject
{
    Q_OBJECT

private:
    // One server answers for the whole class. The tests keep to paths of their own, so a reply
    // left behind by one does not answer another.
    ScriptedHttpServer m_server;

    // {0} takes the body in the first text and the server's error text in the third; the last
    // entry names the key that error is read from. The spelling must stay as it is, since the
    // expected log lines repeat it letter by letter.
    QXReplyCheck::Wording userInfoWording() const
    {
        return {QStringLiteral("##unexcepted response in getUserInfo request:{0}"), QString(),
                QStringLiteral("##server failed to getUserInfo request,error: {0}"),
                QStringLiteral("errorMsg")};
    }

    // Sends one POST and waits for its completion.
    QList<QVariant> roundTrip(const QByteArray &path)
    {
        QXHttpRequest request;
        // Attached before the post, so even a completion that came at once would be recorded.
        QSignalSpy completed(&request, &QXHttpRequest::completed);
        const int started = request.postJson(QUrl(m_server.baseUrl().toString() + QString::fromLatin1(path)),
                                             QJsonObject{{QStringLiteral("userId"), QStringLiteral("13800138000")}});
        // A refused start or five seconds without completion gives an empty list, so a caller
        // checks the size before it reads an entry by index.
        if (started != 0 || !completed.wait(5000)) {
            return {};
        }
        return completed.takeFirst();
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void replyChecks_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("retCode");
        QTest::addColumn<QString>("message");

        using O = QXReplyCheck::Outcome;
        // An empty message means that no log line is expected. For a reply that is neither a
        // success nor a failure told by the server, the code is -1 whatever the body says.
        QTest::newRow("success") << QByteArray(R"({"retCode":0,"userInfo":{"nickName":"A"}})")
                                 << int(O::Ok) << 0 << QString();
        QTest::newRow("not json") << QByteArray("<html>busy</html>") << int(O::NotJson) << -1
                                  << "##unexcepted response in getUserInfo request:<html>busy</html>";
        // Valid JSON is not enough: the reply has to be an object, so an array counts as not JSON.
        QTest::newRow("json array") << QByteArray("[1,2]") << int(O::NotJson) << -1
                                    << "##unexcepted response in getUserInfo request:[1,2]";
        QTest::newRow("no retCode") << QByteArray(R"({"userInfo":{}})") << int(O::MissingKey) << -1
                                    << R"(##unexcepted response in getUserInfo request:{"userInfo":{}})";
        // The text "0" is read as the number 0, a success, but the body has no userInfo, and that
        // alone makes a key missing.
        QTest::newRow("retCode text") << QByteArray(R"({"retCode":"0"})") << int(O::MissingKey) << -1
                                      << R"(##unexcepted response in getUserInfo request:{"retCode":"0"})";
        // Digits are read as the number they write, as every reply number is.
        QTest::newRow("retCode digits") << QByteArray(R"({"retCode":"3","errorMsg":"x"})")
                                        << int(O::ServerFailed) << 3
                                        << "##server failed to getUserInfo request,error: x";
        // Words cannot be read as a number, so the code counts as missing.
        QTest::newRow("retCode words") << QByteArray(R"({"retCode":"zero"})") << int(O::MissingKey) << -1
                                       << R"(##unexcepted response in getUserInfo request:{"retCode":"zero"})";
        QTest::newRow("retCode fraction") << QByteArray(R"({"retCode":0.5})") << int(O::MissingKey) << -1
                                          << R"(##unexcepted response in getUserInfo request:{"retCode":0.5})";
        QTest::newRow("server failed") << QByteArray(R"({"retCode":3,"errorMsg":"用户不存在"})")
                                       << int(O::ServerFailed) << 3
                                       << "##server failed to getUserInfo request,error: 用户不存在";
        // The server reports success but userInfo is absent. The result then carries -1 and not
        // the 0 of the body, so it cannot pass for a success.
        QTest::newRow("success key missing") << QByteArray(R"({"retCode":0})") << int(O::MissingKey) << -1
                                             << R"(##unexcepted response in getUserInfo request:{"retCode":0})";
    }

    void replyChecks()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, outcome);
        QFETCH(int, retCode);
        QFETCH(QString, message);

        m_server.setReply("/logic/user/getUserInfo", ScriptedHttpServer::Reply::json(body));
        const QList<QVariant> completion = roundTrip("/logic/user/getUserInfo");
        // The entries are read by index below, so an empty list from a failed round trip has to
        // stop the test here.
        QCOMPARE(completion.size(), 3);
        QCOMPARE(completion.at(0).toInt(), 0);
        QCOMPARE(completion.at(1).toInt(), 200);

        // The announced line must also appear: QTest fails a test whose expected message never
        // comes.
        if (!message.isEmpty()) {
            QTest::ignoreMessage(QtCriticalMsg, message.toUtf8().constData());
        }
        // The empty list is for keys needed whatever the code is; the last list is for keys needed
        // on success. A failed reply without userInfo is therefore still read as the server's
        // failure.
        const auto result = QXReplyCheck::check(completion.at(2).toByteArray(), userInfoWording(),
                                                lcShell(), {}, {QStringLiteral("userInfo")});
        // The outcome travels through the data table as an int, so both sides are compared as
        // ints.
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.retCode, retCode);
    }

    // A rejected reply is logged by its first 2 KB and its full length,
    // never whole (a broken server may send megabytes).
    void rejectedRepliesAreLoggedCut_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("10 MB of text") << QByteArray(10 * 1024 * 1024, 'x');
        // Cut between characters, never inside one.
        QTest::newRow("10 MB of Chinese") << QString(4 * 1024 * 1024, QChar(0x4E2D)).toUtf8();
    }

    void rejectedRepliesAreLoggedCut()
    {
        QFETCH(QByteArray, body);
        const QString full = QString::fromUtf8(body);
        const QString kept = QXReplyCheck::logText(body);
        // The length in the note counts the bytes of the body, not its characters: 4194304 Chinese
        // characters of three bytes each give 12582912.
        QVERIFY(kept.endsWith(QStringLiteral("…(%1 bytes in all)").arg(body.size())));
        // Neither body contains an ellipsis, so the first one found is the start of the note.
        const QString head = kept.left(kept.indexOf(QChar(0x2026)));
        QVERIFY(head.toUtf8().size() <= QXReplyCheck::LogTextBytes);
        // A UTF-8 character has at most four bytes, so stepping back to a whole one gives up three
        // at most. With a limit of 2048, 682 Chinese characters make 2046 bytes, which is above
        // 2044.
        QVERIFY(head.toUtf8().size() > QXReplyCheck::LogTextBytes - 4);
        // A cut inside a character would leave a replacement character at the end, and the text
        // would no longer match the start of the original.
        QVERIFY(full.startsWith(head));
        QTest::ignoreMessage(QtCriticalMsg,
                             ("##unexcepted response in getUserInfo request:" + kept).toUtf8().constData());
        // The call is made for its log line, so the result is not used.
        QXReplyCheck::check(body, userInfoWording(), lcShell());
        // A short reply is logged as it came.
        QCOMPARE(QXReplyCheck::logText(QByteArray("oops")), QStringLiteral("oops"));
    }

    // Every text and list of a reply is held to its bounds before anything
    // reads it; one log line says what was changed.
    void repliesAreHeldToTheirBounds_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");   // "text" of the result
        QTest::addColumn<int>("listSize");   // size of "list" of the result (-1: none)
        QTest::addColumn<bool>("logged");

        // The emoji is a surrogate pair in UTF-16. It must survive and cause no log line, unlike
        // the single halves in the rows below.
        QTest::newRow("plain") << QByteArray(R"({"retCode":0,"text":"Hi 你好 😀"})")
                               << QStringLiteral("Hi 你好 😀") << -1 << false;
        // The raw string leaves the escape for the JSON parser, so the NUL first exists in the
        // parsed text and not in the body.
        QTest::newRow("NUL") << QByteArray(R"({"retCode":0,"text":"Go\u0000od"})") << "Good" << -1 << true;
        QTest::newRow("lone high surrogate")
            << QByteArray(R"({"retCode":0,"text":"a\ud800b"})") << "ab" << -1 << true;
        QTest::newRow("lone low surrogate")
            << QByteArray(R"({"retCode":0,"text":"a\udc00b"})") << "ab" << -1 << true;
        QTest::newRow("right-to-left override")
            << QByteArray(R"({"retCode":0,"text":"\u202eGood\u202c day\u2067"})") << "Good day" << -1
            << true;
        // The ellipsis comes on top of the limit, so the shortened text is one character longer
        // than MaxLineChars.
        QTest::newRow("10 MB line")
            << QByteArray(R"({"retCode":0,"text":")") + QByteArray(10 * 1024 * 1024, 'a') + "\"}"
            << QString(ReplyText::MaxLineChars, QLatin1Char('a')) + QChar(0x2026) << -1 << true;
        QByteArray list = R"({"retCode":0,"text":"","list":[)";
        for (int i = 0; i < 100000; ++i) {
            // The comma goes before every entry but the first, which keeps the array valid JSON.
            list += i ? ",{\"en\":\"x\"}" : "{\"en\":\"x\"}";
        }
        list += "]}";
        QTest::newRow("100 000 entries") << list << QString() << int(ReplyText::MaxListEntries) << true;
        // The NUL sits in an array within an object within the list. The text becomes empty, but
        // its entry stays, so the list keeps its size of 1.
        QTest::newRow("nested") << QByteArray(R"({"retCode":0,"text":"","list":[{"a":["\u0000"]}]})")
                                << QString() << 1 << true;
    }

    void repliesAreHeldToTheirBounds()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(int, listSize);
        QFETCH(bool, logged);
        // Both directions are checked: a changed reply must log the line, and for an unchanged one
        // any warning at all fails the test.
        if (logged) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^##reply held to its bounds: ")));
        } else {
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        }
        const auto result = QXReplyCheck::check(body, userInfoWording(), lcShell());
        QVERIFY(result.ok());
        QCOMPARE(result.reply.value("text").toString(), text);
        if (listSize >= 0) {
            QCOMPARE(result.reply.value("list").toArray().size(), listSize);
            // Among the rows with a list, the nested one has an "a"; elsewhere the value is
            // undefined and the inner check is skipped.
            const QJsonValue inner = result.reply.value("list").toArray().at(0).toObject().value("a");
            if (inner.isArray()) {
                QCOMPARE(inner.toArray().at(0).toString(), QString());
            }
        }
    }

    // Base64 sound is left as it came, however long.
    void soundIsLeftAsItCame()
    {
        // A run of the letter A is itself valid Base64, and 3 MiB of it divides into whole groups
        // of four without padding.
        const QByteArray sound = QByteArray(3 * 1024 * 1024, 'A');
        const QJsonObject reply{{"mp3Data", QString::fromLatin1(sound)}, {"visemeList", QJsonArray()}};
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // Calls the bounding step directly, without the reply check. Comparing sizes keeps
        // megabytes of text out of a failure report.
        QCOMPARE(ReplyText::bound(reply, lcShell()).value("mp3Data").toString().size(), sound.size());
    }

    void aiRepliesCheckTheirKeysBeforeTheCode()
    {
        // A failure that lacks the success keys reads as unexpected, not as the server's code.
        const QXReplyCheck::Wording wording{QStringLiteral("##unexcepted response in mt request:{0}"), QString(),
                                            QStringLiteral("##server failed to handle mt request,error: {0}"),
                                            QStringLiteral("ErrorMsg")};
        // Neither resourceId nor text is present, so the reply is rejected before its code 5 is
        // looked at.
        const QByteArray body = R"({"retCode":5,"ErrorMsg":"x"})";
        QTest::ignoreMessage(QtCriticalMsg, "##unexcepted response in mt request:{\"retCode\":5,\"ErrorMsg\":\"x\"}");
        // The keys go into the fourth argument, those needed whatever the code is, and not into
        // the fifth, which applies to success.
        auto result = QXReplyCheck::check(body, wording, lcProxy(),
                                          {QStringLiteral("retCode"), QStringLiteral("resourceId"), QStringLiteral("text")});
        QCOMPARE(int(result.outcome), int(QXReplyCheck::Outcome::MissingKey));
        QCOMPARE(result.retCode, -1);

        QTest::ignoreMessage(QtCriticalMsg, "##server failed to handle mt request,error: x");
        // An empty text is enough: the key has to be there, its content does not matter. With all
        // three keys present the code 5 comes through.
        result = QXReplyCheck::check(R"({"retCode":5,"ErrorMsg":"x","resourceId":"1","text":""})", wording, lcProxy(),
                                     {QStringLiteral("retCode"), QStringLiteral("resourceId"), QStringLiteral("text")});
        QCOMPARE(result.retCode, 5);
    }

    void transferFailure()
    {
        // No usable reply arrives, yet the request must still complete, with a transfer code other
        // than 0, so that whoever waits for it is not left hanging.
        m_server.setReply("/drop", ScriptedHttpServer::Reply::drop());
        const QList<QVariant> completion = roundTrip("/drop");
        QCOMPARE(completion.size(), 3);
        QVERIFY(completion.at(0).toInt() != 0);
    }

    void connectionRefused()
    {
        // The post itself returns 0, as the request did start; the refusal arrives later through
        // the signal, and the object is free afterwards.
        QXHttpRequest request;
        QSignalSpy completed(&request, &QXHttpRequest::completed);
        // Port 1 on loopback: nothing listens there.
        QCOMPARE(request.post(QUrl(QStringLiteral("http://127.0.0.1:1/x")), "{}"), 0);
        QVERIFY(completed.wait(5000));
        QVERIFY(completed.first().at(0).toInt() != 0);
        QVERIFY(!request.isBusy());
    }

    void httpErrorStatusIsAFailedTransfer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("transfer");
        QTest::newRow("404") << 404 << int(QNetworkReply::ContentNotFoundError);
        QTest::newRow("500") << 500 << int(QNetworkReply::InternalServerError);
        // Qt has no error code of its own for 502 and reports it as an unknown server error, while
        // 404 and 500 have theirs.
        QTest::newRow("502") << 502 << int(QNetworkReply::UnknownServerError);
    }

    void httpErrorStatusIsAFailedTransfer()
    {
        QFETCH(int, status);
        QFETCH(int, transfer);
        // The body is well-formed JSON with a retCode, so the failure can come from the HTTP
        // status alone. That status is still handed over next to the transfer code.
        m_server.setReply("/error", ScriptedHttpServer::Reply::json(R"({"retCode":7})", status));
        const QList<QVariant> completion = roundTrip("/error");
        QCOMPARE(completion.at(0).toInt(), transfer);
        QCOMPARE(completion.at(1).toInt(), status);
    }

    void busyRefusal()
    {
        // The held reply keeps the first request open, so the second post is sure to find the
        // object busy.
        m_server.setReply("/hold", ScriptedHttpServer::Reply::hold());
        const QUrl url(m_server.baseUrl().toString() + QStringLiteral("/hold"));
        QXHttpRequest request;
        QSignalSpy completed(&request, &QXHttpRequest::completed);
        QCOMPARE(request.post(url, "{}"), 0);
        QVERIFY(request.isBusy());
        QCOMPARE(request.post(url, "{}"), int(QXHttpRequest::ErrorBusy));
        // The request has to reach the server before it is released; a release that came too early
        // would find nothing to answer, and the wait below would run out.
        QTRY_COMPARE(m_server.heldCount(), 1);
        m_server.releaseHeld(ScriptedHttpServer::Reply::json(R"({"retCode":0})"));
        QVERIFY(completed.wait(5000));
        // The refused post is answered by its return value alone: it gives no second completion,
        // and the server never sees it.
        QCOMPARE(completed.size(), 1);
        QVERIFY(!request.isBusy());
        QCOMPARE(m_server.requestCount("/hold"), 1);
    }

    void headersAndBody()
    {
        // Requests recorded earlier are dropped, so the count of one below stands for this post.
        m_server.clearRequests();
        m_server.setReply("/typed", ScriptedHttpServer::Reply::json(R"({"retCode":0})"));
        QXHttpRequest request;
        QSignalSpy completed(&request, &QXHttpRequest::completed);
        const QUrl url(m_server.baseUrl().toString() + QStringLiteral("/typed"));
        // post() takes finished bytes and the caller's headers, and both must arrive unchanged.
        QCOMPARE(request.post(url, "{\"a\":1}", {{"Content-Type", "application/octet-stream"}}), 0);
        QVERIFY(completed.wait(5000));
        const auto sent = m_server.requests("/typed");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        // The test server's headers are looked up by lower-case name, since case has no meaning in
        // HTTP header names.
        QCOMPARE(sent.first().headers.value("content-type"), QByteArray("application/octet-stream"));
        QCOMPARE(sent.first().body, QByteArray("{\"a\":1}"));
    }

    // What the app sends carries no NUL, lone surrogate or direction
    // override, wherever in the body it sits.
    void sentTextsAreCleaned()
    {
        m_server.clearRequests();
        m_server.setReply("/clean", ScriptedHttpServer::Reply::json(R"({"retCode":0})"));
        QXHttpRequest request;
        QSignalSpy completed(&request, &QXHttpRequest::completed);
        // The high surrogate is followed by a plain "c", so it has no partner and must go, while
        // the emoji at the end is a complete pair and must stay. Removing the three bad characters
        // joins "Ni" and "ck" to "Nick".
        const QString dirty = QStringLiteral("Ni") + QChar(0) + QChar(0xD800) + QStringLiteral("ck") +
                              QChar(0x202E) + QStringLiteral(" 你好 😀");
        // The same text sits at the top level and inside an object in an array, to show that
        // cleaning goes all the way down. The number must pass through unchanged.
        const QJsonObject body{{"nickName", dirty},
                               {"lines", QJsonArray{QJsonObject{{"en", dirty}}}},
                               {"speed", 1.0}};
        QCOMPARE(request.postJson(QUrl(m_server.baseUrl().toString() + "/clean"), body), 0);
        QVERIFY(completed.wait(5000));
        const QJsonObject sent = m_server.requests("/clean").first().json();
        QCOMPARE(sent.value("nickName").toString(), QStringLiteral("Nick 你好 😀"));
        QCOMPARE(sent.value("lines").toArray().at(0).toObject().value("en").toString(),
                 QStringLiteral("Nick 你好 😀"));
        QCOMPARE(sent.value("speed").toDouble(), 1.0);
    }

    void limitsByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("defaultMs");
        QTest::newRow("lists and stores") << int(QXHttpRequest::Kind::Data) << 15000;
        QTest::newRow("speech and scoring") << int(QXHttpRequest::Kind::Speech) << 30000;
        QTest::newRow("photo parse") << int(QXHttpRequest::Kind::PhotoParse) << 60000;
    }

    void limitsByKind()
    {
        QFETCH(int, kind);
        QFETCH(int, defaultMs);
        const auto requestKind = QXHttpRequest::Kind(kind);
        // The default is checked before it is shortened below.
        QCOMPARE(QXHttpRequest::timeLimitMs(requestKind), defaultMs);

        // A reply the server holds past the (shortened) limit: the request
        // completes as timed out, with one log line, and is free again.
        QXHttpRequest::setTimeLimitMs(requestKind, 300);
        // The limit belongs to the kind and not to one request, so it would carry over to later
        // tests. The guard restores it on every way out, including the early return of a failed
        // check.
        const auto restore =
            qScopeGuard([&] { QXHttpRequest::setTimeLimitMs(requestKind, defaultMs); });
        m_server.setReply("/slow", ScriptedHttpServer::Reply::hold());
        // Created after the limit was shortened, so the new limit is in place before the request
        // exists.
        QXHttpRequest request(requestKind);
        QSignalSpy completed(&request, &QXHttpRequest::completed);
        QTest::ignoreMessage(QtWarningMsg, "request timed out after 300 ms: /slow");
        QCOMPARE(request.post(QUrl(m_server.baseUrl().toString() + QStringLiteral("/slow")), "{}"),
                 0);
        // Ten seconds is below the smallest default of 15, so a completion within the wait cannot
        // come from an unshortened limit.
        QVERIFY(completed.wait(10000));
        QCOMPARE(completed.first().at(0).toInt(), QXHttpRequest::TransferTimedOut);
        QVERIFY(completed.first().at(2).toByteArray().isEmpty());
        QVERIFY(!request.isBusy());
        // A prompt reply within the limit is not touched by it.
        m_server.setReply("/slow", ScriptedHttpServer::Reply::json(R"({"retCode":0})"));
        // The spy still holds the timed-out completion; without clearing it, first() would read
        // that one again.
        completed.clear();
        // The same object is used again on purpose, to show that a timeout leaves it fit for
        // another request.
        QCOMPARE(request.post(QUrl(m_server.baseUrl().toString() + QStringLiteral("/slow")), "{}"),
                 0);
        QVERIFY(completed.wait(10000));
        QCOMPARE(completed.first().at(0).toInt(), QXHttpRequest::TransferOk);
        // The reply held back for the first post is let go, so that it does not stay with the
        // server when the next row starts.
        m_server.releaseHeld(ScriptedHttpServer::Reply::json(R"({"retCode":0})"));
    }

    void invalidUrlDoesNotStart()
    {
        QXHttpRequest request;
        // An unusable address is refused at once by the return value, and the object does not
        // become busy. A valid address with a scheme other than HTTP is refused in the same way.
        QVERIFY(request.post(QUrl(), "{}") != 0);
        QVERIFY(request.post(QUrl(QStringLiteral("ftp://x/y")), "{}") != 0);
        QVERIFY(!request.isBusy());
    }
};

// Networking needs an event loop but no GUI, so a plain core application is enough.
QTEST_GUILESS_MAIN(TestRequests)
#include "tst_requests.moc"
