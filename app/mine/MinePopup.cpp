#include "MinePopup.h"

#include "QXClientConf.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"

#include <QUrl>

MinePopup::MinePopup(const QString &path, const QString &request, const QString &notDone,
                     QObject *parent)
    : QObject(parent), m_path(path), m_requestName(request), m_notDone(notDone)
{
    connect(&m_request, &QXHttpRequest::completed, this, &MinePopup::onCompleted);
    connect(&m_request, &QXHttpRequest::busyChanged, this, &MinePopup::busyChanged);
}

bool MinePopup::send(QJsonObject fields)
{
    const QXClientConf *conf = QXClientConf::instance();
    const QString baseUrl = conf ? conf->QXLogicServerUrl() : QString();
    // The learner signed in now, whoever was signed in when the screen was made.
    fields.insert(QStringLiteral("userId"), conf ? conf->QXUserId() : QString());
    if (m_request.postJson(QUrl(baseUrl + m_path), fields) != QXHttpRequest::Started) {
        qCCritical(lcMine).noquote()
            << QStringLiteral("An error occurred in the %1 HTTP request.").arg(m_requestName);
        return false;
    }
    setMessage(QString());
    return true;
}

void MinePopup::onCompleted(int transferResult, int /*httpStatus*/, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcMine).noquote()
            << QStringLiteral("##server failed to handle %1 request,error").arg(m_requestName);
        setMessage(QStringLiteral("网络异常，") + m_notDone);
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in %1 request:{0}").arg(m_requestName), QString(),
        QStringLiteral("##server failed to handle %1 request,error: {0}").arg(m_requestName),
        QStringLiteral("errorMsg")};
    const QXReplyCheck::Result result = QXReplyCheck::check(body, wording, lcMine());
    if (result.outcome == QXReplyCheck::Outcome::ServerFailed && !result.errorText.isEmpty()) {
        setMessage(m_notDone + QStringLiteral("：") + result.errorText);
        return;
    }
    if (!result.ok()) {
        setMessage(QStringLiteral("服务器异常，") + m_notDone);
        return;
    }
    setOpened(false);
    onDone();
}

void MinePopup::setOpened(bool opened)
{
    if (m_opened == opened) {
        return;
    }
    m_opened = opened;
    emit openedChanged();
}

void MinePopup::setMessage(const QString &message)
{
    if (m_message == message) {
        return;
    }
    m_message = message;
    emit messageChanged();
}
