/*
 * Builds a practice screen's surroundings in one object: start() brings up the server, points the
 * configuration at it, registers the fake host, creates the router and then scripts the speech,
 * evaluation, translation and report replies. The handlers answer from the request's own fields
 * plus the rig's canned clip and its queue of scores. Static helpers build reply bodies and audio
 * chunks for tests that script more themselves. The rig has to outlive whatever uses its server,
 * clock or host, since these are handed out by pointer or captured by reference.
 */
#pragma once

#include "AppPluginRegistry.h"
#include "ClockAudioOutput.h"
#include "FakeAppPlugin.h"
#include "ManualAudioClock.h"
#include "Mp3Fixture.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "ScreenCatalog.h"
#include "ScriptedHttpServer.h"
#include "appmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQueue>
#include <memory>

// A practice screen's world for tests: the main window with its screens,
// a scripted logic server on loopback, the fake host (so recordings come
// from scripted chunks) and a manual clock under every player.
class PracticeRig
{
public:
    // start() scripts no reply for ScenePath; a test that loads a scene sets one itself, for
    // instance from sceneReply().
    static inline const QByteArray ScenePath = "/logic/content/getSceneInfo";
    static inline const QByteArray TtsPath = "/logic/contentGen/qxtts/realtime";
    static inline const QByteArray EvalPath = "/logic/api/qxScore";
    static inline const QByteArray MtPath = "/logic/contentGen/qxmt/realtime";
    static inline const QByteArray ReportPath = "/logic/content/addPracticeReport";
    static constexpr qint64 Now = 1700000000;
    // Length of the canned clip; the speech reply states the same figure in its viseme list, so
    // audio and visemes end together.
    static constexpr int ClipMs = 300;

    using Reply = ScriptedHttpServer::Reply;

    ScriptedHttpServer server;
    QXConstants constants;
    QXClientConf conf;
    FakeAppPlugin host;
    ManualAudioClock clock;
    // Declared after the constants, configuration and host it is given pointers to, so it is
    // destroyed before them.
    std::unique_ptr<appmain> router;
    // Scores the scripted evaluation gives, in order (total; pron and flu equal).
    QQueue<double> scores;
    // Replaces the queue, so scores left over from an earlier step are dropped.
    void setScores(std::initializer_list<double> totals)
    {
        scores.clear();
        for (double total : totals) {
            scores.enqueue(total);
        }
    }
    QByteArray mp3 = Mp3Fixture::toneMp3(22050, ClipMs);

    bool start()
    {
        // The server must be running before its base URL goes into the configuration; on failure
        // the router stays null.
        if (!server.start()) {
            return false;
        }
        conf.setQXLogicServerUrl(server.baseUrl().toString());
        conf.setQXUserId(QStringLiteral("13800138000"));
        AppPluginRegistry::registerPlugin(&host);
        router = std::make_unique<appmain>(&conf, &host, ScreenCatalog::screens(), &constants);
        scriptTts();
        scriptEvaluation();
        // Echoes the text behind a fixed prefix, so a test can tell which request a translation
        // belongs to; "Hello." comes back as "译文：Hello.".
        server.setHandler(MtPath, [](const ScriptedHttpServer::Request &request) {
            const QJsonObject body = request.json();
            return Reply::json(
                QJsonDocument(QJsonObject{{"retCode", 0},
                                          {"text", "译文：" + body.value("text").toString()},
                                          {"resourceId", body.value("resourceId")}})
                    .toJson(QJsonDocument::Compact));
        });
        server.setReply(ReportPath, Reply::json(R"({"retCode":0})"));
        return true;
    }

    // Runs before the members are destroyed, so the registry no longer points at the host when the
    // host goes away.
    ~PracticeRig() { AppPluginRegistry::registerPlugin(nullptr); }

    // A non-zero retCode adds an error message but still sends the audio, so the receiver has to
    // go by retCode.
    void scriptTts(int retCode = 0)
    {
        // The encoded clip is copied into the handler; a later change to mp3 has no effect until
        // this method runs again.
        const QByteArray mp3Base64 = mp3.toBase64();
        server.setHandler(
            TtsPath, [mp3Base64, retCode](const ScriptedHttpServer::Request &request) {
                const QJsonObject body = request.json();
                return Reply::json(
                    QJsonDocument(QJsonObject{{"retCode", retCode},
                                              {"ErrorMsg", retCode ? "忙" : ""},
                                              {"mp3Data", QString::fromLatin1(mp3Base64)},
                                              {"voiceId", body.value("voiceId")},
                                              {"sampleRate", 22050},
                                              {"visemeList", QJsonArray{QJsonArray{"0", ClipMs}}}})
                        .toJson(QJsonDocument::Compact));
            });
    }

    void scriptEvaluation(int retCode = 0)
    {
        server.setHandler(EvalPath, [this, retCode](const ScriptedHttpServer::Request &request) {
            const QJsonObject body = request.json();
            // Takes one score per request, even for a failing retCode, and gives 90 once the queue
            // is empty: after setScores({50, 80}) three requests score 50, 80 and 90.
            const double total = scores.isEmpty() ? 90 : scores.dequeue();
            const QString text = body.value("text").toString();
            return Reply::json(evaluationReply(body.value("voiceId").toString(), total,
                                               text.toLower(),
                                               "[color=#00ac73]" + text + "[/color]", retCode));
        });
    }

    // An evaluation reply scoring `total` for pron, flu and total alike.
    static QByteArray evaluationReply(const QString &voiceId, double total,
                                      const QString &text = QStringLiteral("x"),
                                      const QString &displayText = QStringLiteral("x"),
                                      int retCode = 0)
    {
        const QJsonObject result{{"total", total},
                                 {"pron", total},
                                 {"flu", total},
                                 {"text", text},
                                 {"displayText", displayText}};
        return QJsonDocument(QJsonObject{{"retCode", retCode},
                                         {"ErrorMsg", retCode ? "评分服务异常" : ""},
                                         {"voiceId", voiceId},
                                         {"evalResult", result}})
            .toJson(QJsonDocument::Compact);
    }

    static QByteArray sceneReply(const QString &sceneId, const QString &type,
                                 const QJsonArray &lines)
    {
        return QJsonDocument(QJsonObject{{"retCode", 0},
                                         {"sceneInfo", QJsonObject{{"scId", sceneId},
                                                                   {"type", type},
                                                                   {"contentItems", lines}}}})
            .toJson(QJsonDocument::Compact);
    }

    static QJsonObject line(const QString &role, const QString &en, const QString &cn = QString())
    {
        QJsonObject object{{"role", role}, {"en", en}};
        // A missing translation is sent as JSON null, with the key still present, rather than as
        // an empty string.
        object.insert("cn", cn.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(cn));
        return object;
    }

    // Puts a player on the manual clock.
    template<class Player> void silence(Player *player)
    {
        // Players passed here get an output each but share one clock, so moving it moves them
        // together.
        player->setOutput(new ClockAudioOutput(&clock));
    }

    // A second of PCM that sounds like speech to the level meter.
    static QByteArray speechChunk()
    {
        // 1600 samples of two bytes fill the 3200 bytes exactly; size and loop bound have to
        // change together.
        QByteArray chunk(3200, '\0');
        auto *samples = reinterpret_cast<qint16 *>(chunk.data());
        for (int i = 0; i < 1600; ++i) {
            // A square wave: 20 samples at 6000, then 20 at -6000, repeated 40 times.
            samples[i] = qint16((i % 40) < 20 ? 6000 : -6000);
        }
        return chunk;
    }
};
