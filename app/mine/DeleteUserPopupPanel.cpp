#include "DeleteUserPopupPanel.h"

#include "QXClientConf.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"

#include <QJsonObject>
#include <QUrl>

DeleteUserPopupPanel::DeleteUserPopupPanel(QObject *parent) : QObject(parent)
{
    connect(&m_request, &QXHttpRequest::completed, this, &DeleteUserPopupPanel::onCompleted);
    connect(&m_request, &QXHttpRequest::busyChanged, this, &DeleteUserPopupPanel::busyChanged);
}

void DeleteUserPopupPanel::open()
{
    setMessage(QString());
    setOpened(true);
}

void DeleteUserPopupPanel::releaseConfirm()
{
    const QXClientConf *conf = QXClientConf::instance();
    const QString baseUrl = conf ? conf->QXLogicServerUrl() : QString();
    const QString userId = conf ? conf->QXUserId() : QString();
    const int started =
        m_request.postJson(QUrl(baseUrl + Path), QJsonObject{{QStringLiteral("userId"), userId}});
    if (started != QXHttpRequest::Started) {
        qCCritical(lcMine) << "An error occurred in the deleteUser HTTP request.";
        return;
    }
    setMessage(QString());
}

void DeleteUserPopupPanel::releaseCancel()
{
    if (isBusy()) {
        // The deletion is on its way; its answer decides.
        return;
    }
    setMessage(QString());
    setOpened(false);
}

void DeleteUserPopupPanel::onCompleted(int transferResult, int /*httpStatus*/,
                                       const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcMine) << "##server failed to handle deleteUser request,error";
        setMessage(QStringLiteral("网络异常，账号没有注销"));
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in deleteUser request:{0}"), QString(),
        QStringLiteral("##server failed to handle deleteUser request,error: {0}"),
        QStringLiteral("errorMsg")};
    const QXReplyCheck::Result result = QXReplyCheck::check(body, wording, lcMine());
    if (result.outcome == QXReplyCheck::Outcome::ServerFailed && !result.errorText.isEmpty()) {
        setMessage(QStringLiteral("账号没有注销：") + result.errorText);
        return;
    }
    if (!result.ok()) {
        setMessage(QStringLiteral("服务器异常，账号没有注销"));
        return;
    }
    setOpened(false);
    emit signal_qx_logout();
}

void DeleteUserPopupPanel::setOpened(bool opened)
{
    if (m_opened == opened) {
        return;
    }
    m_opened = opened;
    emit openedChanged();
}

void DeleteUserPopupPanel::setMessage(const QString &message)
{
    if (m_message == message) {
        return;
    }
    m_message = message;
    emit messageChanged();
}
