/*
 * Drives a real QXAIProxy against a scripted HTTP server and checks both directions of the
 * exchange: the JSON that reaches the server, and the signal and log line that come back. A string
 * kind such as "tts" or "mt" runs through the tests: pathOf turns it into a server path, start
 * into a call and spyOf into the signal to watch. The exchange helper joins these for one request,
 * while the data tables list the replies and expected results. Tests share one server and one set
 * of client settings, so the server is started and configured before the first test and its
 * request log is emptied before each run.
 */
#include "QXAIProxy.h"
#include "QXClientConf.h"
#include "QXHttpRequest.h"
#include "ScriptedHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using Reply = ScriptedHttpServer::Reply;
// Lets a Reply be held in a QVariant, which addColumn<Reply> and QFETCH(Reply, ...) in the replies
// test need.
Q_DECLARE_METATYPE(Reply)

// The AI service proxy over real HTTP to a scripted server on loopback: what
// each of the six services sends, and how each reply becomes an event.
class TestAIProxy : public QObject
{
    Q_OBJECT

private:
    // Shared by the whole run, so a test that waits for an answer has to script the reply for its
    // path before it starts the request.
    ScriptedHttpServer m_server;
    // Filled once in initTestCase. Later tests change the learner id and server address through
    // QXClientConf::instance() instead.
    QXClientConf m_conf;

    static QByteArray pathOf(const QString &kind)
    {
        static const QHash<QString, QByteArray> paths{
            {"tts", "/logic/contentGen/qxtts/realtime"},
            {"asr", "/logic/api/qxasr"},
            {"eval", "/logic/api/qxScore"},
            {"vl", "/logic/content/createSceneByImage"},
            {"llm", "/gpu/api/qxqa"},
            {"mt", "/logic/contentGen/qxmt/realtime"},
        };
        // An unknown kind gives an empty path, whereas start and spyOf fall through to
        // translation. A new kind therefore has to be added to pathOf, start, spyOf and
        // successReply together.
        return paths.value(kind);
    }

    // Starts the request of a kind with fixed arguments; returns its code.
    static int start(QXAIProxy &proxy, const QString &kind)
    {
        if (kind == "tts") {
            return proxy.doTTS("1", "Hello.", "v1");
        }
        if (kind == "asr") {
            return proxy.doASR(QByteArray("\x01\x02\x03", 3), "en", "v1");
        }
        if (kind == "eval") {
            return proxy.doEval(QByteArray("\x01\x02\x03", 3), "Hello.", "v1");
        }
        if (kind == "vl") {
            return proxy.doImageParse({QByteArray("jpeg")}, "WORD", "qxword");
        }
        if (kind == "llm") {
            return proxy.doLLMInference("p", "s", "q1");
        }
        // Reached for "mt" and also for any string not matched above.
        return proxy.doMT("Hello.", "English", "Chinese", "r1");
    }

    // Returned through a pointer because a QSignalSpy is a QObject and cannot be copied. Create
    // the spy before calling start, so that it is already connected when the signal comes.
    static std::unique_ptr<QSignalSpy> spyOf(QXAIProxy &proxy, const QString &kind)
    {
        if (kind == "tts") {
            return std::make_unique<QSignalSpy>(&proxy, &QXAIProxy::tts_result_generated);
        }
        if (kind == "asr") {
            return std::make_unique<QSignalSpy>(&proxy, &QXAIProxy::asr_result_generated);
        }
        if (kind == "eval") {
            return std::make_unique<QSignalSpy>(&proxy, &QXAIProxy::eval_result_generated);
        }
        if (kind == "vl") {
            return std::make_unique<QSignalSpy>(&proxy, &QXAIProxy::vl_result_generated);
        }
        if (kind == "llm") {
            return std::make_unique<QSignalSpy>(&proxy, &QXAIProxy::llm_result_generated);
        }
        return std::make_unique<QSignalSpy>(&proxy, &QXAIProxy::mt_result_generated);
    }

    // True when every value after the code is null or empty.
    static bool valuesAreEmpty(const QList<QVariant> &event)
    {
        // Argument 0 is the result code, which may be non-zero here, so the check begins at 1. An
        // event holding only a code counts as empty.
        for (int i = 1; i < event.size(); ++i) {
            const QVariant &value = event.at(i);
            // An audio clip needs its own test: QVariant::toString yields an empty string for a
            // type it cannot convert, so a clip with sound in it could pass the general check at
            // the end.
            if (value.metaType() == QMetaType::fromType<AudioClip>()) {
                if (!value.value<AudioClip>().isEmpty()) {
                    return false;
                }
            } else if (value.metaType() == QMetaType::fromType<QJsonValue>()) {
                // Only a JSON null passes. An empty object or array, or an undefined value, counts
                // as a value.
                if (!value.toJsonValue().isNull()) {
                    return false;
                }
            } else if (!value.toString().isEmpty()) {
                return false;
            }
        }
        return true;
    }

    // Compact form with the keys in QJsonObject's sorted order gives the same bytes each time, so
    // one object can serve both as the reply body and as the text expected in the log.
    static QByteArray json(const QJsonObject &object)
    {
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
    static QString jsonText(const QJsonObject &object) { return QString::fromUtf8(json(object)); }

    // A complete, valid reply for each kind; the failure rows are made by removing or changing
    // single keys. Every id is "echo", unlike the "v1", "qxword", "q1" and "r1" that start sends,
    // so a test can tell an id taken from the reply from one remembered from the request.
    static QJsonObject successReply(const QString &kind)
    {
        if (kind == "tts") {
            // The sound travels as base64, and replies() expects the decoded bytes "ID3mp3" in the
            // clip.
            return {{"retCode", 0},
                    {"mp3Data", QString::fromLatin1(QByteArray("ID3mp3").toBase64())},
                    {"voiceId", "echo"},
                    {"sampleRate", 22050},
                    {"visemeList", QJsonArray{QJsonArray{"1", 100}}}};
        }
        if (kind == "asr") {
            return {{"retCode", 0}, {"text", "hello"}, {"voiceId", "echo"}};
        }
        if (kind == "eval") {
            return {{"retCode", 0},
                    {"voiceId", "echo"},
                    {"evalResult", QJsonObject{{"total", 88}, {"pron", 90}, {"flu", 80}}}};
        }
        if (kind == "vl") {
            // "extra" is a key the proxy does not pass on; replies() compares the exact key list
            // of the resulting record to show that.
            return {{"retCode", 0},
                    {"imageId", "echo"},
                    {"imagesURLs", QJsonArray{"http://x/1.jpg"}},
                    {"contentItems", QJsonArray{QJsonArray{"apple"}}},
                    {"type", "WORD"},
                    {"extra", 1}};
        }
        if (kind == "llm") {
            return {{"retCode", 0}, {"text", "answer"}, {"questionId", "echo"}};
        }
        return {{"retCode", 0}, {"text", "你好。"}, {"resourceId", "echo"}};
    }

    // Runs one request on a new proxy, so no earlier request can keep its channel busy. Returns
    // the signal's arguments, or an empty list when the start is refused, nothing arrives within
    // five seconds, or more than one signal has been recorded by then.
    QList<QVariant> exchange(const QString &kind, const Reply &reply)
    {
        m_server.setReply(pathOf(kind), reply);
        QXAIProxy proxy;
        auto spy = spyOf(proxy, kind);
        // wait() counts only signals that arrive after it is entered, so the result has to come
        // from the event loop and not from inside start.
        if (start(proxy, kind) != 0 || !spy->wait(5000)) {
            return {};
        }
        return spy->size() == 1 ? spy->takeFirst() : QList<QVariant>{};
    }

private slots:
    // Qt Test runs this once before the tests and skips them if it fails. The server is started
    // first so that baseUrl() is read from a running server.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_conf.setQXLogicServerUrl(m_server.baseUrl().toString());
        m_conf.setQXUserId("13800138000");
    }

    // Qt Test calls this before each test function and again for each data row, which is what lets
    // the tests expect exact request counts such as 1.
    void init() { m_server.clearRequests(); }

    void replies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");

        // Four rows for each of the six kinds, and a fifth for each except "tts", make 29; the
        // special cases below add nine more.
        for (const QString &kind : QStringList{"tts", "asr", "eval", "vl", "llm", "mt"}) {
            const QByteArray name = kind.toLatin1();
            // For "llm" and "mt" the message about a body that is not JSON has a 2 after the
            // marks: "##2unexcepted response in llm request:". A missing key gives the form
            // without the 2 for all kinds. The spelling has to stay as the proxy logs it, since
            // the match is exact.
            const bool two = kind == "llm" || kind == "mt";
            const QString notJson =
                QString("##%1unexcepted response in %2 request:").arg(two ? "2" : "", kind);
            const QString missing = QString("##unexcepted response in %1 request:").arg(kind);

            QTest::newRow(name + " success")
                << kind << Reply::json(json(successReply(kind))) << 0 << QString();
            QTest::newRow(name + " not json")
                << kind << Reply::text("<html>busy</html>") << -1 << notJson + "<html>busy</html>";

            QJsonObject lacking = successReply(kind);
            // Speech loses "visemeList" and the others "retCode". Either way the reply must be
            // rejected as a whole, with code -1 and the received text in the log.
            lacking.remove(kind == "tts" ? "visemeList" : "retCode");
            QTest::newRow(name + " key missing")
                << kind << Reply::json(json(lacking)) << -1 << missing + jsonText(lacking);

            // The success keys stay in place, because a failure without them is reported as
            // unexpected. The values they carry must still not reach the event, which replies()
            // checks through valuesAreEmpty.
            QJsonObject failed = successReply(kind);
            failed["retCode"] = 7;
            failed["ErrorMsg"] = "engine down";
            QTest::newRow(name + " server failed")
                << kind << Reply::json(json(failed)) << 7
                << QString("##server failed to handle %1 request,error: engine down").arg(kind);

            // A failed transfer gives -1, except for speech synthesis, which
            // carries the transfer's own code (checked in transferFailure).
            if (kind != "tts") {
                // Only "vl" has a log line to expect here. An empty message column means replies()
                // announces none; it does not check that the log stays silent.
                QTest::newRow(name + " transfer failed")
                    << kind << Reply::drop() << -1
                    << (kind == "vl" ? QString("##failed to get vl httprequest") : QString());
            }
        }

        // No "sampleRate": unused, yet required.
        QJsonObject noRate = successReply("tts");
        noRate.remove("sampleRate");
        QTest::newRow("tts without sampleRate")
            << "tts" << Reply::json(json(noRate)) << -1
            << "##unexcepted response in tts request:" + jsonText(noRate);
        // A failure that lacks the success keys reads as unexpected, not as its code.
        QTest::newRow("mt failure without keys")
            << "mt" << Reply::json(R"({"retCode":5,"ErrorMsg":"x"})") << -1
            << QString(R"(##unexcepted response in mt request:{"retCode":5,"ErrorMsg":"x"})");
        // A success without sound would leave the avatar silent and its screen waiting.
        for (const QJsonValue &mp3 :
             {QJsonValue(""), QJsonValue("@@not base64@@"), QJsonValue(5)}) {
            // Only the sound differs from a valid reply: an empty string, text that is not base64,
            // and a number. The retCode is still 0, yet the expected code is -1.
            QJsonObject reply = successReply("tts");
            reply["mp3Data"] = mp3;
            // The value is put into the row name as JSON, for example {"v":5}, so that the three
            // rows have distinct names.
            QTest::newRow(("tts mp3Data " + json({{"v", mp3}})).constData())
                << "tts" << Reply::json(json(reply)) << -1
                << "##unexcepted response in tts request:" + jsonText(reply);
        }
        // A "retCode" of digits reads as that number, as every number of a
        // reply does; any other text is no answer.
        QTest::newRow("asr retCode digits")
            << "asr" << Reply::json(R"({"retCode":"0","text":"hello","voiceId":"echo"})") << 0
            << QString();
        QTest::newRow("asr retCode text")
            << "asr" << Reply::json(R"({"retCode":"ok","text":"a","voiceId":"v"})") << -1
            << QString(
                   R"(##unexcepted response in asr request:{"retCode":"ok","text":"a","voiceId":"v"})");
        // An HTTP error status is a failed transfer, whatever its body: -1,
        // and for speech the transfer's own code (InternalServerError).
        QTest::newRow("llm failure with status 500")
            << "llm"
            << Reply::json(R"({"retCode":9,"ErrorMsg":"gpu","questionId":"q","text":""})", 500)
            << -1 << QString();
        // 401 is the number of QNetworkReply::InternalServerError, the network error Qt reports
        // for HTTP status 500. It is not the HTTP status 401.
        QTest::newRow("tts with status 500")
            << "tts" << Reply::json(json(successReply("tts")), 500) << 401 << QString();
    }

    void replies()
    {
        QFETCH(QString, kind);
        QFETCH(Reply, reply);
        QFETCH(int, code);
        QFETCH(QString, message);

        // Messages have to be announced before the request runs. Qt Test then also fails the row
        // if an announced message never appears, so this checks the log as well as silencing it.
        if (!message.isEmpty()) {
            QTest::ignoreMessage(QtCriticalMsg, message.toUtf8().constData());
        }
        // The trace is expected only when a body is delivered by a successful transfer, so the
        // dropped connection is left out. The reply that is not JSON is included, because it is
        // traced as well.
        if (kind == "eval" && reply.action == Reply::Action::Answer && reply.status < 400) {
            // The whole evaluation reply is traced before it is checked.
            QTest::ignoreMessage(QtInfoMsg, reply.body.constData());
        }
        const QList<QVariant> event = exchange(kind, reply);
        QVERIFY2(!event.isEmpty(), "exactly one event");
        QCOMPARE(event.at(0).toInt(), code);
        if (code != 0) {
            if (kind == "mt") {
                // A failed translation names what it was asked under, so
                // the bubble waiting for it can be told; nothing else.
                QCOMPARE(event.last().toString(), QString("r1"));
                // Drops the trailing id and keeps the code in front, which valuesAreEmpty skips:
                // {code, text, "r1"} is checked as {code, text}.
                QVERIFY(valuesAreEmpty(event.mid(0, event.size() - 1)));
            } else {
                QVERIFY(valuesAreEmpty(event));
            }
            return;
        }
        // The ids are those echoed by the server, not those of the request.
        QCOMPARE(event.last().toString(), QString("echo"));
        // The clip comes back decoded and marked as MP3, while the viseme list is handed on as the
        // JSON array the server sent.
        if (kind == "tts") {
            const auto clip = event.at(1).value<AudioClip>();
            QCOMPARE(int(clip.format), int(AudioClip::Format::Mp3));
            QCOMPARE(clip.data, QByteArray("ID3mp3"));
            QCOMPARE(event.at(2).toJsonValue(), QJsonValue(QJsonArray{QJsonArray{"1", 100}}));
        } else if (kind == "eval") {
            QCOMPARE(event.at(1).toJsonValue().toObject().value("total").toInt(), 88);
        } else if (kind == "vl") {
            const QJsonObject record = event.at(1).toJsonValue().toObject();
            // keys() returns sorted names, so the expected list must be alphabetical. The exact
            // match shows that "retCode", "imageId" and "extra" are left out of the record.
            QCOMPARE(record.keys(), QStringList({"contentItems", "imagesURLs", "type"}));
            QCOMPARE(record.value("type").toString(), QString("WORD"));
            QCOMPARE(record.value("imagesURLs").toArray().size(), 1);
        } else {
            // Speech recognition, the language model and translation all deliver their text as
            // argument 1.
            QCOMPARE(event.at(1).toString(), successReply(kind).value("text").toString());
        }
    }

    // Speech synthesis reports the network error's own number for a dropped connection. The test
    // only requires that it is neither 0, which means success, nor -1, which the proxy uses for a
    // reply it cannot use.
    void transferFailure()
    {
        const QList<QVariant> event = exchange("tts", Reply::drop());
        QVERIFY(!event.isEmpty());
        QVERIFY(event.at(0).toInt() != 0);
        QVERIFY(event.at(0).toInt() != -1);
        QVERIFY(valuesAreEmpty(event));
    }

    void requestBodies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("octetStream");

        // Gives "AQID", the base64 of the three bytes that start passes for recognition and
        // evaluation.
        const QString audio = QString::fromLatin1(QByteArray("\x01\x02\x03", 3).toBase64());
        // Has to match the learner id set in initTestCase, as the proxy adds it to each body by
        // itself.
        const QString user = "13800138000";
        // "speed" is not among the arguments start passes to doTTS, so the 1.0 expected here is
        // supplied by the proxy.
        QTest::newRow("tts") << "tts"
                             << QJsonObject{{"userId", user},
                                            {"speakerId", "1"},
                                            {"data", "Hello."},
                                            {"speed", 1.0},
                                            {"voiceId", "v1"}}
                             << false;
        QTest::newRow("asr") << "asr"
                             << QJsonObject{{"userId", user},
                                            {"audioData", audio},
                                            {"language", "en"},
                                            {"voiceId", "v1"}}
                             << true;
        QTest::newRow("eval") << "eval"
                              << QJsonObject{{"userId", user},
                                             {"text", "Hello."},
                                             {"audioData", audio},
                                             {"voiceId", "v1"}}
                              << true;
        // Even a single photo is sent as an array; "anBlZw==" is the base64 of the bytes "jpeg".
        QTest::newRow("vl") << "vl"
                            << QJsonObject{{"userId", user},
                                           {"imageData", QJsonArray{"anBlZw=="}},
                                           {"type", "WORD"},
                                           {"imageId", "qxword"}}
                            << true;
        QTest::newRow("llm") << "llm"
                             << QJsonObject{{"userId", user},
                                            {"prompt", "p"},
                                            {"system", "s"},
                                            {"questionId", "q1"}}
                             << false;
        QTest::newRow("mt") << "mt"
                            << QJsonObject{{"userId", user},
                                           {"source", "English"},
                                           {"target", "Chinese"},
                                           {"text", "Hello."},
                                           {"resourceId", "r1"}}
                            << false;
    }

    void requestBodies()
    {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, body);
        QFETCH(bool, octetStream);

        if (kind == "eval") {
            QTest::ignoreMessage(QtInfoMsg, json(successReply(kind)).constData());
        }
        QVERIFY(!exchange(kind, Reply::json(json(successReply(kind)))).isEmpty());
        const auto sent = m_server.requests(pathOf(kind));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        // Compares whole objects, so an additional key in the request fails the test just as a
        // missing one does.
        QCOMPARE(sent.first().json(), body);
        // The bodies are JSON whatever the type says; only three carry the byte type.
        QCOMPARE(sent.first().headers.value("content-type") == "application/octet-stream",
                 octetStream);
    }

    // Each photo is encoded on its own and keeps its place in the array: "first" becomes
    // "Zmlyc3Q=" at index 0, and so on.
    void threePhotosInOrder()
    {
        m_server.setReply(pathOf("vl"), Reply::json(json(successReply("vl"))));
        QXAIProxy proxy;
        QSignalSpy done(&proxy, &QXAIProxy::vl_result_generated);
        QCOMPARE(proxy.doImageParse({"first", "second", "third"}, "DIALOG", "word##1"), 0);
        QVERIFY(done.wait(5000));
        const QJsonArray images =
            m_server.requests(pathOf("vl")).first().json().value("imageData").toArray();
        // The parentheses around the array keep the preprocessor from reading its commas as
        // separators between QCOMPARE arguments.
        QCOMPARE(images, (QJsonArray{"Zmlyc3Q=", "c2Vjb25k", "dGhpcmQ="}));
    }

    // Also supplies the rows of the keeping-proxy test below, which uses only the kind.
    void secondRequestOfAKindIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("tts") << "tts"
                             << "An error occurred in the doTTS HTTP request.";
        QTest::newRow("asr") << "asr"
                             << "An error occurred in the doASR HTTP request.";
        QTest::newRow("eval") << "eval"
                              << "An error occurred in the doEval HTTP request.";
        QTest::newRow("vl") << "vl"
                            << "An error occurred in the doImageParse HTTP request.";
        QTest::newRow("llm") << "llm"
                             << "An error occurred in the doLLMInference HTTP request.";
        // The logged name is doMTInference although the method is doMT, and the text has to match
        // the log exactly.
        QTest::newRow("mt") << "mt"
                            << "An error occurred in the doMTInference HTTP request.";
    }

    void secondRequestOfAKindIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);

        // The order matters when the kind is "mt": both lines then set the same path, and the hold
        // must be the one that stays, or the first request would be answered without waiting.
        m_server.setReply(pathOf("mt"), Reply::json(json(successReply("mt"))));
        m_server.setReply(pathOf(kind), Reply::hold());
        QXAIProxy proxy;
        auto spy = spyOf(proxy, kind);
        QCOMPARE(start(proxy, kind), 0);
        QTest::ignoreMessage(QtCriticalMsg, message.toUtf8().constData());
        // The refusal is the immediate return value, so no event loop has to run between the two
        // starts.
        QCOMPARE(start(proxy, kind), int(QXHttpRequest::ErrorBusy));
        // Waits until the first request has reached the server, since releaseHeld below can only
        // answer a request that is already held.
        QTRY_COMPARE(m_server.heldCount(), 1);

        // Another kind runs meanwhile on its own channel.
        if (kind != "mt") {
            QSignalSpy translated(&proxy, &QXAIProxy::mt_result_generated);
            QCOMPARE(start(proxy, "mt"), 0);
            QVERIFY(translated.wait(5000));
            QCOMPARE(translated.first().at(0).toInt(), 0);
        }

        if (kind == "eval") {
            // Announced just before the release, because the evaluation reply is traced when it
            // arrives.
            QTest::ignoreMessage(QtInfoMsg, json(successReply(kind)).constData());
        }
        m_server.releaseHeld(Reply::json(json(successReply(kind))));
        QVERIFY(spy->wait(5000));
        QCOMPARE(spy->size(), 1);
        QCOMPARE(spy->first().at(0).toInt(), 0);
        // Still one request at the server, so the refused one was neither sent nor kept for later.
        QCOMPARE(m_server.requestCount(pathOf(kind)), 1);
        // Free again once answered.
        m_server.setReply(pathOf(kind), Reply::json(json(successReply(kind))));
        QCOMPARE(start(proxy, kind), 0);
        if (kind == "eval") {
            QTest::ignoreMessage(QtInfoMsg, json(successReply(kind)).constData());
        }
        // Waits for a new signal: the one already recorded by this spy does not satisfy a second
        // wait().
        QVERIFY(spy->wait(5000));
    }

    // A proxy that keeps refused requests sends what it kept once the
    // outstanding reply is in.
    void aKeepingProxySendsTheNewestWaitingRequest_data() { secondRequestOfAKindIsRefused_data(); }

    void aKeepingProxySendsTheNewestWaitingRequest()
    {
        QFETCH(QString, kind);
        m_server.setReply(pathOf(kind), Reply::hold());
        QXAIProxy proxy;
        // With this set, a start on a busy channel returns 0 instead of ErrorBusy and logs no
        // error, as the two starts below rely on.
        proxy.setKeepsRefusedRequests(true);
        auto spy = spyOf(proxy, kind);
        QCOMPARE(start(proxy, kind), 0);
        QTRY_COMPARE(m_server.heldCount(), 1);
        QCOMPARE(start(proxy, kind), 0);
        QCOMPARE(start(proxy, kind), 0);
        QVERIFY(proxy.hasPending(kind));

        if (kind == "eval") {
            // Two traces, because two evaluation requests are answered: the held one and the one
            // that was waiting.
            QTest::ignoreMessage(QtInfoMsg, json(successReply(kind)).constData());
            QTest::ignoreMessage(QtInfoMsg, json(successReply(kind)).constData());
        }
        // Translations each wait their turn (every bubble waits for its
        // own); of the others only the newest is still wanted.
        const int sent = kind == "mt" ? 3 : 2;
        // Has to precede the release. The proxy sends a waiting request once the held reply is in,
        // and that request would be held too if the path still said hold.
        m_server.setReply(pathOf(kind), Reply::json(json(successReply(kind))));
        m_server.releaseHeld(Reply::json(json(successReply(kind))));
        QTRY_COMPARE(spy->size(), sent);
        QCOMPARE(m_server.requestCount(pathOf(kind)), sent);
        QVERIFY(!proxy.hasPending(kind));
        // Leaves time for a surplus request to show up before the count is taken again.
        QTest::qWait(100);
        QCOMPARE(m_server.requestCount(pathOf(kind)), sent);
    }

    void everyRequestCarriesTheLearnerSignedInNow()
    {
        // A proxy made before anyone signed in, used after A and then B did:
        // each request names the learner of its own moment.
        QXClientConf::instance()->setQXUserId("");
        QXAIProxy madeBeforeSignIn;
        m_server.clearRequests();
        m_server.setReply(pathOf("mt"), Reply::json(json(successReply("mt"))));
        QSignalSpy done(&madeBeforeSignIn, &QXAIProxy::mt_result_generated);
        for (const QString &learner :
             {QStringLiteral("13800138000"), QStringLiteral("13900139000")}) {
            QXClientConf::instance()->setQXUserId(learner);
            QCOMPARE(start(madeBeforeSignIn, "mt"), 0);
            // The reply has to be in before the next learner is set and the next request started,
            // or the translation channel would still be busy.
            QVERIFY(done.wait(5000));
        }
        const auto sent = m_server.requests(pathOf("mt"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).json().value("userId").toString(), QStringLiteral("13800138000"));
        QCOMPARE(sent.at(1).json().value("userId").toString(), QStringLiteral("13900139000"));
        // Leaves the learner id empty and does not go back to the one from initTestCase, so a test
        // added after this one has to set the id it expects.
        QXClientConf::instance()->setQXUserId("");
    }

    void unusableUrlDoesNotStart()
    {
        QXAIProxy proxy;
        // The address is emptied after the proxy was built, so the refusal depends on the address
        // being read when the request starts.
        QXClientConf::instance()->setQXLogicServerUrl("");
        QSignalSpy done(&proxy, &QXAIProxy::tts_result_generated);
        QTest::ignoreMessage(QtCriticalMsg, "An error occurred in the doTTS HTTP request.");
        QVERIFY(proxy.doTTS("1", "Hi", "v") != 0);
        // Puts the address back for whatever runs next, as the settings outlive this test.
        QXClientConf::instance()->setQXLogicServerUrl(m_server.baseUrl().toString());
        // No event loop has run since doTTS, so this shows that the failure is reported by the
        // return code and not also by a signal from inside the call.
        QCOMPARE(done.size(), 0);
    }
};

// Builds a main() around a QCoreApplication, which provides the event loop the network and signal
// spies need without requiring a display.
QTEST_GUILESS_MAIN(TestAIProxy)
#include "tst_aiproxy.moc"
