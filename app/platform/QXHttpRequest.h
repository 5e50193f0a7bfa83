#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

// One request object per kind of request: it carries one request at a time,
// refuses to start another while busy, sets no time limit and completes with
// (transfer result, HTTP status, body) as a signal on the thread it lives in.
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

    using Headers = QList<QPair<QByteArray, QByteArray>>;

    explicit QXHttpRequest(QObject *parent = nullptr);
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

    // A body longer than this stops the transfer, which then completes as
    // failed with TransferTooLarge; 0 (the default) sets no limit.
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }
    qint64 maxBodyBytes() const { return m_maxBodyBytes; }

    // Drops an outstanding request without raising completed().
    void cancel();

signals:
    void completed(int transferResult, int httpStatus, const QByteArray &body);
    void busyChanged();

private:
    int start(QNetworkReply *reply);
    void onFinished();

    void onDownloadProgress(qint64 received);

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBodyBytes = 0;
    bool m_tooLarge = false;
};
