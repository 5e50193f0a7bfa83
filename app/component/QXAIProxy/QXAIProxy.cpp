/*
 * Sends requests to six AI services and reports each reply through that service's signal. The
 * public calls pack their arguments into JSON fields and hand them to send, which posts them or,
 * when that is enabled, holds them while the service is busy. When a transfer completes, the held
 * request goes out first, then the reply is checked and ends in raiseSuccess or raiseFailure.
 * Requests, held fields and outstanding fields are kept in arrays indexed by the service's kind,
 * so one service does not wait for another.
 */
#include "QXAIProxy.h"

#include "QXClientConf.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace {

// What differs between the services, so that sending and checking can share one path.
struct ServiceInfo
{
    // Appended to the server URL as it stands.
    const char *path;
    // Also the name by which dropAllBut, hasPending and isBusy know the service.
    const char *word;         // the service's word in its messages
    const char *startFailure; // logged when the request cannot start
    bool octetStream;         // sends "Content-Type: application/octet-stream"
    bool notJsonWithTwo;      // "##2unexcepted ..." for a reply that is not JSON
    QStringList requiredKeys; // checked before "retCode" is read
};

// The rows are indexed by the number of the Kind, so their order must match that enumeration.
// There is no bounds check: kind must be 0 to 5.
const ServiceInfo &serviceInfo(int kind)
{
    static const ServiceInfo services[] = {
        {"/logic/contentGen/qxtts/realtime",
         "tts",
         "An error occurred in the doTTS HTTP request.",
         false,
         false,
         {"mp3Data", "retCode", "voiceId", "sampleRate", "visemeList"}},
        {"/logic/api/qxasr",
         "asr",
         "An error occurred in the doASR HTTP request.",
         true,
         false,
         {"text", "retCode", "voiceId"}},
        {"/logic/api/qxScore",
         "eval",
         "An error occurred in the doEval HTTP request.",
         true,
         false,
         {"retCode", "voiceId", "evalResult"}},
        {"/logic/content/createSceneByImage",
         "vl",
         "An error occurred in the doImageParse HTTP request.",
         true,
         false,
         {"retCode", "imageId", "imagesURLs", "contentItems"}},
        {"/gpu/api/qxqa",
         "llm",
         "An error occurred in the doLLMInference HTTP request.",
         false,
         true,
         {"retCode", "questionId", "text"}},
        {"/logic/contentGen/qxmt/realtime",
         "mt",
         "An error occurred in the doMTInference HTTP request.",
         false,
         true,
         {"retCode", "resourceId", "text"}},
    };
    return services[kind];
}

QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

QXAIProxy::QXAIProxy(QObject *parent) : QObject(parent)
{
    // These copies are the fallback for when no configuration instance exists at the time of a
    // later call.
    if (const QXClientConf *conf = QXClientConf::instance()) {
        m_serverUrl = conf->QXLogicServerUrl();
        m_userId = conf->QXUserId();
    }
    for (int kind = 0; kind < 6; ++kind) {
        m_requests[kind] = new QXHttpRequest(kind == int(Kind::Vl) ? QXHttpRequest::Kind::PhotoParse
                                                                   : QXHttpRequest::Kind::Speech,
                                             this);
        connect(m_requests[kind], &QXHttpRequest::completed, this,
                [this, kind](int transferResult, int, const QByteArray &body) {
                    // The pending request goes out first, so that a request
                    // the event's listeners make becomes pending after it.
                    const QJsonObject asked = m_outstanding[kind];
                    // Must be cleared before sendPending, which stores the fields of the next
                    // request in the same place; the copy above still serves the finished one.
                    m_outstanding[kind] = QJsonObject();
                    sendPending(Kind(kind));
                    onCompleted(Kind(kind), transferResult, body, asked);
                });
    }
}

QXAIProxy::~QXAIProxy() = default;

// Reads the present configuration at every call, so a changed address applies from the next
// request on.
QString QXAIProxy::serverUrl() const
{
    const QXClientConf *conf = QXClientConf::instance();
    return conf ? conf->QXLogicServerUrl() : m_serverUrl;
}

QString QXAIProxy::userId() const
{
    // The learner signed in now, not the one of when the proxy was made.
    const QXClientConf *conf = QXClientConf::instance();
    return conf ? conf->QXUserId() : m_userId;
}

// The return value tells only whether the request was started or held; the sound arrives later
// through tts_result_generated.
int QXAIProxy::doTTS(const QString &speakerId, const QString &text, const QString &voiceId,
                     double speed)
{
    return send(Kind::Tts,
                {{"speakerId", speakerId}, {"data", text}, {"speed", speed}, {"voiceId", voiceId}});
}

// The recording travels inside a JSON body, which cannot carry raw bytes, hence the base64 text.
int QXAIProxy::doASR(const QByteArray &audioData, const QString &language, const QString &voiceId)
{
    return send(Kind::Asr,
                {{"audioData", base64(audioData)}, {"language", language}, {"voiceId", voiceId}});
}

int QXAIProxy::doEval(const QByteArray &audioData, const QString &text, const QString &voiceId)
{
    return send(Kind::Eval,
                {{"text", text}, {"audioData", base64(audioData)}, {"voiceId", voiceId}});
}

int QXAIProxy::doImageParse(const QByteArrayList &imageData, const QString &type,
                            const QString &imageId)
{
    // The images keep the caller's order; an empty list is still sent, as an empty array.
    QJsonArray images;
    for (const QByteArray &image : imageData) {
        images.append(base64(image));
    }
    return send(Kind::Vl, {{"imageData", images}, {"type", type}, {"imageId", imageId}});
}

int QXAIProxy::doLLMInference(const QString &strPrompt, const QString &strSystem,
                              const QString &questionId)
{
    return send(Kind::Llm,
                {{"prompt", strPrompt}, {"system", strSystem}, {"questionId", questionId}});
}

// The resourceId also names the translation in a failure signal, so callers with several under way
// can tell them apart.
int QXAIProxy::doMT(const QString &strText, const QString &src, const QString &tgt,
                    const QString &resourceId)
{
    return send(Kind::Mt,
                {{"source", src}, {"target", tgt}, {"text", strText}, {"resourceId", resourceId}});
}

// Posts the fields, or holds them if the service is busy and holding is enabled. A held request
// also returns Started, so a caller cannot tell it from one already on its way. Without holding, a
// busy service's answer is whatever postJson returns.
int QXAIProxy::send(Kind kind, const QJsonObject &fields)
{
    const ServiceInfo &info = serviceInfo(int(kind));
    if (m_keepsRefused && m_requests[int(kind)]->isBusy()) {
        PendingRequest &pending = m_pending[int(kind)];
        // Translations queue up in order: the oldest waiting one is in fields, the rest in later.
        if (pending.held && kind == Kind::Mt) {
            pending.later.append(fields);
            // The limit includes the one in fields. With a limit of 3, one in fields and two in
            // later may wait; a fourth brings later to 3, so the oldest is given up and the next
            // moves into its place.
            if (pending.later.size() >= MaxWaitingTranslations) {
                qCWarning(lcProxy).noquote()
                    << "##too many translations waiting; the oldest is given up";
                // Copied before its place is overwritten. The failure is raised last, when the
                // queue is consistent again, because a listener may send another request from
                // within the signal.
                const QJsonObject oldest = pending.fields;
                pending.fields = pending.later.takeFirst();
                raiseFailure(kind, -1, oldest);
            }
            return QXHttpRequest::Started;
        }
        // Services other than translation hold one request, the newest; the replaced one is logged
        // but raises no signal.
        if (pending.held) {
            qCInfo(lcProxy).noquote() << info.word << "request replaced by a newer one";
        }
        pending.held = true;
        pending.fields = fields;
        return QXHttpRequest::Started;
    }
    QJsonObject body = fields;
    // Added on sending rather than on holding, so a request that waited carries the user of the
    // moment it goes out.
    body.insert(QStringLiteral("userId"), userId());
    QXHttpRequest::Headers headers;
    if (info.octetStream) {
        headers.append(
            qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
    }
    const QUrl url(serverUrl() + QLatin1String(info.path));
    const int started = m_requests[int(kind)]->postJson(url, body, headers);
    if (started != QXHttpRequest::Started) {
        qCCritical(lcProxy) << info.startFailure;
    } else {
        // Kept so that a failure can name its request. A refused start leaves the entry alone,
        // since it may belong to a transfer still running.
        m_outstanding[int(kind)] = fields;
    }
    return started;
}

// Sends the oldest held request of the service, if there is one, and moves the queue up by one.
void QXAIProxy::sendPending(Kind kind)
{
    PendingRequest &pending = m_pending[int(kind)];
    if (!pending.held) {
        return;
    }
    // A copy, because the slot is reset or refilled before the send.
    const QJsonObject fields = pending.fields;
    if (pending.later.isEmpty()) {
        pending = PendingRequest();
    } else {
        // The slot stays held, so the remaining translations go out one by one as each transfer
        // completes.
        pending.fields = pending.later.takeFirst();
    }
    if (send(kind, fields) != QXHttpRequest::Started) {
        // The request cannot go out at all (its message is logged): its
        // caller hears of it as of any failed request.
        raiseFailure(kind, -1, fields);
    }
}

// Forgets the held requests of every service without raising a failure for them; running transfers
// go on.
void QXAIProxy::dropPending()
{
    for (PendingRequest &pending : m_pending) {
        pending = PendingRequest();
    }
}

namespace {
int kindOfWord(const QString &service)
{
    for (int kind = 0; kind < 6; ++kind) {
        if (service == QLatin1String(serviceInfo(kind).word)) {
            return kind;
        }
    }
    // An unknown word makes hasPending and isBusy answer false.
    return -1;
}
} // namespace

void QXAIProxy::dropAll()
{
    dropAllBut({});
}

// Cancels the running transfers of the services not named, by words such as "tts" or "mt". Held
// requests are dropped for all services, the named ones included.
void QXAIProxy::dropAllBut(const QStringList &services)
{
    // Comes before the cancelling, so that a completion during it would find no held request to
    // start.
    dropPending();
    for (int kind = 0; kind < 6; ++kind) {
        if (!services.contains(QLatin1String(serviceInfo(kind).word))) {
            m_requests[kind]->cancel();
        }
    }
}

bool QXAIProxy::hasPending(const QString &service) const
{
    const int kind = kindOfWord(service);
    return kind >= 0 && m_pending[kind].held;
}

bool QXAIProxy::isBusy(const QString &service) const
{
    const int kind = kindOfWord(service);
    return kind >= 0 && m_requests[kind]->isBusy();
}

// Judges a finished transfer in stages: the transfer itself, then the form of the reply and its
// required keys, then the server's own code. The first stage that fails raises the failure and
// ends the handling.
void QXAIProxy::onCompleted(Kind kind, int transferResult, const QByteArray &body,
                            const QJsonObject &asked)
{
    const ServiceInfo &info = serviceInfo(int(kind));
    if (transferResult != QXHttpRequest::TransferOk) {
        if (kind == Kind::Vl) {
            qCCritical(lcProxy) << "##failed to get vl httprequest";
        }
        // Speech synthesis reports the transfer's own code, the others -1.
        raiseFailure(kind, kind == Kind::Tts ? transferResult : -1, asked);
        return;
    }
    if (kind == Kind::Eval) {
        qCInfo(lcProxy).noquote() << QXReplyCheck::logText(body);
    }

    const QString word = QString::fromLatin1(info.word);
    // Only %1 is filled in here; {0} stays in the text for QXReplyCheck to replace.
    const QString unexpected = QStringLiteral("##unexcepted response in %1 request:{0}").arg(word);
    QXReplyCheck::Wording wording;
    wording.notJson = info.notJsonWithTwo
                          ? QStringLiteral("##2unexcepted response in %1 request:{0}").arg(word)
                          : unexpected;
    wording.missingKey = unexpected;
    wording.serverFailed =
        QStringLiteral("##server failed to handle %1 request,error: {0}").arg(word);
    wording.errorKey = QStringLiteral("ErrorMsg");

    const QXReplyCheck::Result result =
        QXReplyCheck::check(body, wording, lcProxy(), info.requiredKeys);
    if (result.outcome == QXReplyCheck::Outcome::MissingKey && info.notJsonWithTwo) {
        // Language-model answers and translations also report it on the error output.
        const QByteArray text = QXReplyCheck::fill(unexpected, body).toUtf8();
        std::fprintf(stderr, "%s\n", text.constData());
    }
    if (!result.ok()) {
        // Listeners get the server's retCode only when the server itself reported the failure; a
        // malformed or incomplete reply gives -1.
        raiseFailure(kind,
                     result.outcome == QXReplyCheck::Outcome::ServerFailed ? result.retCode : -1,
                     asked);
        return;
    }
    raiseSuccess(kind, result.reply, body);
}

// Raises the service's result signal with the code and empty values, so listeners handle success
// and failure in one place.
void QXAIProxy::raiseFailure(Kind kind, int code, const QJsonObject &asked)
{
    switch (kind) {
    case Kind::Tts:
        emit tts_result_generated(code, AudioClip(), QJsonValue(), QString());
        break;
    case Kind::Asr:
        emit asr_result_generated(code, QString(), QString());
        break;
    case Kind::Eval:
        emit eval_result_generated(code, QJsonValue(), QString());
        break;
    case Kind::Vl:
        emit vl_result_generated(code, QJsonValue(), QString());
        break;
    case Kind::Llm:
        emit llm_result_generated(code, QString(), QString());
        break;
    case Kind::Mt:
        // The id comes from the request, as a failed transfer has no reply to read it from; with
        // translations queued, the listener needs it to know which one failed.
        emit mt_result_generated(code, QString(),
                                 asked.value(QLatin1String("resourceId")).toString());
        break;
    }
}

void QXAIProxy::raiseSuccess(Kind kind, const QJsonObject &reply, const QByteArray &body)
{
    // A key that is missing or does not hold a string gives an empty string.
    auto text = [&reply](const char *key) { return reply.value(QLatin1String(key)).toString(); };
    switch (kind) {
    case Kind::Tts: {
        // A success without decodable sound would leave its listeners waiting
        // for a clip that never plays: it counts as an unexpected reply.
        const QJsonValue mp3 = reply.value(QLatin1String("mp3Data"));
        // Decoding stops at the first invalid character instead of skipping it, so damaged data is
        // not passed on as sound.
        const auto decoded = QByteArray::fromBase64Encoding(
            mp3.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // An empty string decodes without error, hence the separate check for empty sound.
        if (!mp3.isString() || !decoded || decoded.decoded.isEmpty()) {
            qCCritical(lcProxy).noquote() << QXReplyCheck::fill(
                QStringLiteral("##unexcepted response in tts request:{0}"), body);
            raiseFailure(kind, -1);
            return;
        }
        // The viseme list is passed on as raw JSON; its entries are not checked here.
        emit tts_result_generated(0, AudioClip::mp3(decoded.decoded),
                                  reply.value(QLatin1String("visemeList")), text("voiceId"));
        break;
    }
    case Kind::Asr:
        emit asr_result_generated(0, text("text"), text("voiceId"));
        break;
    case Kind::Eval:
        emit eval_result_generated(0, reply.value(QLatin1String("evalResult")), text("voiceId"));
        break;
    case Kind::Vl: {
        // The type is not among the required keys; when the reply lacks it, the undefined value
        // leaves the key out of the result.
        const QJsonObject imageResult{
            {"contentItems", reply.value(QLatin1String("contentItems"))},
            {"imagesURLs", reply.value(QLatin1String("imagesURLs"))},
            {"type", reply.value(QLatin1String("type"))},
        };
        emit vl_result_generated(0, imageResult, text("imageId"));
        break;
    }
    case Kind::Llm:
        emit llm_result_generated(0, text("text"), text("questionId"));
        break;
    case Kind::Mt:
        emit mt_result_generated(0, text("text"), text("resourceId"));
        break;
    }
}
