#include "QXHttpRequest.h"

#include "QXLogging.h"
#include "ReplyText.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

std::atomic<int> &limitOf(QXHttpRequest::Kind kind)
{
    static std::atomic<int> data{15000};
    static std::atomic<int> speech{30000};
    static std::atomic<int> photoParse{60000};
    switch (kind) {
    case QXHttpRequest::Kind::Speech:
        return speech;
    case QXHttpRequest::Kind::PhotoParse:
        return photoParse;
    case QXHttpRequest::Kind::Data:
        break;
    }
    return data;
}

QPointer<QNetworkAccessManager> &threadManager()
{
    thread_local QPointer<QNetworkAccessManager> manager;
    return manager;
}

// Runs on the main thread while the application object is still whole: the
// manager's own network thread must have stopped before the application
// goes, or an event it delivers then finds no application.
void dropMainThreadManager()
{
    delete threadManager().data();
}

QNetworkAccessManager *networkManager()
{
    // One manager per thread; requests complete on the thread that started
    // them. The main thread's goes when the application object is destroyed
    // (first of all it does there), another thread's when that thread finishes.
    QPointer<QNetworkAccessManager> &manager = threadManager();
    if (!manager) {
        manager = new QNetworkAccessManager;
        QCoreApplication *app = QCoreApplication::instance();
        if (app && app->thread() == QThread::currentThread()) {
            manager->setParent(app);
            qAddPostRoutine(dropMainThreadManager);
        } else {
            QObject::connect(QThread::currentThread(), &QThread::finished, manager.data(),
                             &QObject::deleteLater);
        }
    }
    return manager;
}

bool isUsableUrl(const QUrl &url)
{
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QNetworkRequest makeRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // The request object keeps its own limit, over the whole request.
    request.setTransferTimeout(0);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

} // namespace

int QXHttpRequest::timeLimitMs(Kind kind)
{
    return limitOf(kind).load();
}

void QXHttpRequest::setTimeLimitMs(Kind kind, int ms)
{
    limitOf(kind).store(ms);
}

QXHttpRequest::QXHttpRequest(QObject *parent) : QXHttpRequest(Kind::Data, parent) {}

QXHttpRequest::QXHttpRequest(Kind kind, QObject *parent)
    : QObject(parent), m_kind(kind), m_limitTimer(new QTimer(this))
{
    m_limitTimer->setSingleShot(true);
    connect(m_limitTimer, &QTimer::timeout, this, &QXHttpRequest::onTimeLimit);
}

QXHttpRequest::~QXHttpRequest()
{
    // Its owner is being destroyed too (a member or a child): nothing is told
    // of the request dropped on the way.
    blockSignals(true);
    cancel();
}

int QXHttpRequest::post(const QUrl &url, const QByteArray &body, const Headers &headers)
{
    if (isBusy()) {
        return ErrorBusy;
    }
    if (!isUsableUrl(url)) {
        return ErrorInvalidUrl;
    }
    QNetworkRequest request = makeRequest(url);
    bool hasContentType = false;
    for (const auto &[name, value] : headers) {
        request.setRawHeader(name, value);
        hasContentType = hasContentType || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    if (!hasContentType) {
        // What Qt sends for a POST without a type; set explicitly so that the
        // network stack does not warn about it on every request.
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
    }
    return start(networkManager()->post(request, body));
}

int QXHttpRequest::postJson(const QUrl &url, const QJsonObject &object, const Headers &headers)
{
    // No NUL, lone surrogate or direction override leaves the app.
    return post(url, QJsonDocument(ReplyText::cleanTexts(object)).toJson(QJsonDocument::Compact),
                headers);
}

int QXHttpRequest::get(const QUrl &url)
{
    if (isBusy()) {
        return ErrorBusy;
    }
    if (!isUsableUrl(url)) {
        return ErrorInvalidUrl;
    }
    return start(networkManager()->get(makeRequest(url)));
}

int QXHttpRequest::start(QNetworkReply *reply)
{
    m_reply = reply;
    m_tooLarge = false;
    m_timedOut = false;
    m_limitTimer->start(timeLimitMs(m_kind));
    connect(reply, &QNetworkReply::finished, this, &QXHttpRequest::onFinished);
    if (m_maxBodyBytes > 0) {
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > m_maxBodyBytes) {
                m_tooLarge = true;
                reply->abort();
            }
        });
        connect(reply, &QNetworkReply::downloadProgress, this, &QXHttpRequest::onDownloadProgress);
    }
    emit busyChanged();
    return Started;
}

void QXHttpRequest::cancel()
{
    if (m_reply.isNull()) {
        return;
    }
    m_limitTimer->stop();
    QNetworkReply *reply = m_reply.data();
    m_reply.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    emit busyChanged();
}

void QXHttpRequest::onDownloadProgress(qint64 received)
{
    if (!m_tooLarge && m_maxBodyBytes > 0 && received > m_maxBodyBytes && m_reply) {
        m_tooLarge = true;
        m_reply->abort();
    }
}

void QXHttpRequest::onTimeLimit()
{
    if (m_reply && !m_timedOut) {
        m_timedOut = true;
        qCWarning(lcHttp).noquote() << QStringLiteral("request timed out after %1 ms: %2")
                                           .arg(timeLimitMs(m_kind))
                                           .arg(m_reply->url().path());
        m_reply->abort();
    }
}

void QXHttpRequest::onFinished()
{
    QNetworkReply *reply = m_reply.data();
    if (!reply) {
        return;
    }
    m_limitTimer->stop();
    m_reply.clear();
    reply->deleteLater();

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    // An HTTP error status (4xx, 5xx) is a failed transfer, as the network
    // reply reports it: its body is a proxy's or server's error page, not an
    // answer of the logic server.
    int transferResult =
        reply->error() == QNetworkReply::NoError ? TransferOk : static_cast<int>(reply->error());
    QByteArray body;
    if (m_timedOut) {
        transferResult = TransferTimedOut;
    } else if (m_tooLarge) {
        transferResult = TransferTooLarge;
    } else {
        body = reply->readAll();
    }
    if (transferResult != TransferOk && !m_timedOut) {
        qCDebug(lcHttp) << "transfer failed:" << reply->url().path() << reply->errorString();
    }
    emit busyChanged();
    emit completed(transferResult, status, body);
}
