#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

class QNetworkReply;
class QTimer;

// One request object per kind of request: it carries one request at a time,
// refuses to start another while busy and completes with (transfer result,
// HTTP status, body) as a signal on the thread it lives in. Every request has
// a time limit by its kind (a list read or a store, speech or scoring, a
// photo parse); one past its limit completes as TransferTimedOut.
class QXHttpRequest : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    // Codes returned when a request cannot start; 0 means it started.
    enum StartError
    {
        Started = 0,
        ErrorBusy = 44,      // a request of this kind is outstanding
        ErrorInvalidUrl = 3, // the URL is empty or not http(s)
    };
    Q_ENUM(StartError)

    // Transfer results in completed(): 0 = the server answered with a success
    // status, anything else = the transfer failed or the status was an HTTP
    // error (QNetworkReply::NetworkError, e.g. 401 for status 500).
    static constexpr int TransferOk = 0;
    // The body grew past the limit set with setMaxBodyBytes(); the transfer
    // was stopped (QNetworkReply::OperationCanceledError).
    static constexpr int TransferTooLarge = 5;
    // The reply did not come within the request's time limit; the transfer
    // was stopped (QNetworkReply::TimeoutError).
    static constexpr int TransferTimedOut = 4;

    // What a request is for, which sets its time limit.
    enum class Kind
    {
        Data,       // lists, records and stores: 15 s
        Speech,     // speech synthesis, recognition, scoring, answers: 30 s
        PhotoParse, // a photo read into sentences: 60 s
    };
    Q_ENUM(Kind)

    // The limit of every request of a kind, in milliseconds; the setter
    // changes it for every request started from then on (a test shortens it).
    static int timeLimitMs(Kind kind);
    static void setTimeLimitMs(Kind kind, int ms);

    using Headers = QList<QPair<QByteArray, QByteArray>>;

    explicit QXHttpRequest(QObject *parent = nullptr);
    explicit QXHttpRequest(Kind kind, QObject *parent = nullptr);
    ~QXHttpRequest() override;

    // POST of a text body to url. Requests without an explicit Content-Type
    // go out as a form type, as the logic server expects of them.
    int post(const QUrl &url, const QByteArray &body, const Headers &headers = {});
    // POST of a JSON object (compact UTF-8), its texts cleaned of NUL, lone
    // surrogates and direction overrides.
    int postJson(const QUrl &url, const QJsonObject &object, const Headers &headers = {});
    // Plain GET (pictures named in replies).
    int get(const QUrl &url);

    bool isBusy() const { return !m_reply.isNull(); }

    // The most a list reply may hold (a page of scenes, the course list, a
    // stored practice): twenty times what the longest list the screens take
    // (ReplyText::MaxListEntries) needs, and small enough that reading it
    // never holds the screen up.
    static constexpr qint64 MaxListBodyBytes = 4 * 1024 * 1024;

    // A body longer than this stops the transfer, which then completes as
    // failed with TransferTooLarge; 0 (the default) sets no limit.
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }
    qint64 maxBodyBytes() const { return m_maxBodyBytes; }

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }

    // Drops an outstanding request without raising completed().
    void cancel();

signals:
    void completed(int transferResult, int httpStatus, const QByteArray &body);
    void busyChanged();

private:
    int start(QNetworkReply *reply);
    void onFinished();

    void onDownloadProgress(qint64 received);
    void onTimeLimit();

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBodyBytes = 0;
    Kind m_kind = Kind::Data;
    QTimer *m_limitTimer = nullptr;
    bool m_tooLarge = false;
    bool m_timedOut = false;
};
