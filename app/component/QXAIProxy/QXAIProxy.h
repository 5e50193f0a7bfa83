#pragma once

#include "AudioClip.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

class QXHttpRequest;

// The client of the six AI services of the logic server: speech synthesis,
// speech recognition, pronunciation evaluation, image parse, language-model
// answers and translation. Each operation starts one request and returns at
// once (0 = started); the answer arrives later as an event whose first
// argument is the result code, 0 on success, with null values on failure.
//
// Each service has its own channel that carries one request at a time. A
// request made while its channel is busy is refused, unless the proxy keeps
// refused requests: then it waits for the channel and is sent as soon as
// the outstanding reply arrives. A waiting utterance, score, answer or parse
// is replaced by a newer one (only the newest is still wanted); translations
// each wait their turn (every bubble waits for its own), at most
// MaxWaitingTranslations, the oldest given up as a failed one beyond that.
// A failure event of a translation carries the resource id it was asked
// under, so the bubble waiting for it can be told. The logic server URL and the user id are copied
// from QXClientConf when the proxy is created and used for its whole life.
class QXAIProxy : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr int MaxWaitingTranslations = 16;

    explicit QXAIProxy(QObject *parent = nullptr);
    ~QXAIProxy() override;

    Q_INVOKABLE int doTTS(const QString &speakerId, const QString &text, const QString &voiceId,
                          double speed = 1.0);
    Q_INVOKABLE int doASR(const QByteArray &audioData, const QString &language,
                          const QString &voiceId);
    Q_INVOKABLE int doEval(const QByteArray &audioData, const QString &text,
                           const QString &voiceId);
    Q_INVOKABLE int doImageParse(const QByteArrayList &imageData, const QString &type,
                                 const QString &imageId);
    Q_INVOKABLE int doLLMInference(const QString &strPrompt, const QString &strSystem,
                                   const QString &questionId);
    Q_INVOKABLE int doMT(const QString &strText, const QString &src, const QString &tgt,
                         const QString &resourceId);

    // Requests refused as busy are kept as pending (see above); the operation
    // then returns 0, as its request will be sent.
    void setKeepsRefusedRequests(bool keep) { m_keepsRefused = keep; }
    bool keepsRefusedRequests() const { return m_keepsRefused; }
    // Forgets every pending request (nothing of them is sent).
    void dropPending();
    // Drops every outstanding request and every pending one: no event
    // follows for them and the channels are free at once.
    void dropAll();
    // As dropAll(), but the outstanding requests of these services stay.
    void dropAllBut(const QStringList &services);
    // Whether a channel holds a pending request, by the operation's name
    // ("tts", "asr", "eval", "vl", "llm", "mt").
    bool hasPending(const QString &service) const;
    bool isBusy(const QString &service) const;

    // Read when each request is built: the configuration's values now.
    QString serverUrl() const;
    QString userId() const;

signals:
    // wavData: the MP3 clip of "mp3Data"; visemeList: "visemeList" as received.
    void tts_result_generated(int retCode, const AudioClip &wavData, const QJsonValue &visemeList,
                              const QString &voiceId);
    void asr_result_generated(int retCode, const QString &text, const QString &voiceId);
    // evalResult: "evalResult" passed on unread.
    void eval_result_generated(int retCode, const QJsonValue &evalResult, const QString &voiceId);
    // imageResult: {"contentItems", "imagesURLs", "type"} copied from the reply.
    void vl_result_generated(int retCode, const QJsonValue &imageResult, const QString &imageId);
    void llm_result_generated(int retCode, const QString &llmText, const QString &questionId);
    void mt_result_generated(int retCode, const QString &mtText, const QString &resourceId);

private:
    enum class Kind
    {
        Tts,
        Asr,
        Eval,
        Vl,
        Llm,
        Mt
    };

    struct PendingRequest
    {
        bool held = false;
        QJsonObject fields;
        // Translations waiting behind the first (fields) in order.
        QList<QJsonObject> later;
    };

    int send(Kind kind, const QJsonObject &fields);
    void sendPending(Kind kind);
    void onCompleted(Kind kind, int transferResult, const QByteArray &body,
                     const QJsonObject &asked);
    void raiseFailure(Kind kind, int code, const QJsonObject &asked = {});
    void raiseSuccess(Kind kind, const QJsonObject &reply, const QByteArray &body);

    QString m_serverUrl;
    QString m_userId;
    QXHttpRequest *m_requests[6] = {};
    PendingRequest m_pending[6];
    // The fields of the request each channel carries now.
    QJsonObject m_outstanding[6];
    bool m_keepsRefused = false;
};
