#include "UserNamePopuppanel.h"

#include "QXClientConf.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"

#include <QJsonObject>
#include <QUrl>

UserNamePopuppanel::UserNamePopuppanel(QObject *parent) : QObject(parent)
{
    connect(&m_request, &QXHttpRequest::completed, this, &UserNamePopuppanel::onCompleted);
    connect(&m_request, &QXHttpRequest::busyChanged, this, [this] {
        emit busyChanged();
        emit modifyEnabledChanged();
    });
}

void UserNamePopuppanel::open()
{
    const QXClientConf *conf = QXClientConf::instance();
    const QString nickname = conf ? conf->QXNickname() : QString();
    setText(nickname.isEmpty() && conf ? conf->QXUserId() : nickname);
    setMessage(QString());
    setOpened(true);
}

void UserNamePopuppanel::setText(const QString &text)
{
    if (m_text == text) {
        return;
    }
    const bool wasEnabled = isModifyEnabled();
    m_text = text;
    emit textChanged();
    if (wasEnabled != isModifyEnabled()) {
        emit modifyEnabledChanged();
    }
}

void UserNamePopuppanel::releaseModify()
{
    if (m_text.isEmpty()) {
        return;
    }
    const QXClientConf *conf = QXClientConf::instance();
    const QString baseUrl = conf ? conf->QXLogicServerUrl() : QString();
    // The learner signed in now, whoever was signed in when the screen was made.
    const QString userId = conf ? conf->QXUserId() : QString();
    m_sentText = m_text;
    const int started =
        m_request.postJson(QUrl(baseUrl + Path), QJsonObject{{QStringLiteral("userId"), userId},
                                                             {QStringLiteral("nickName"), m_text}});
    if (started != QXHttpRequest::Started) {
        qCCritical(lcMine) << "An error occurred in the updateNickName HTTP request.";
        return;
    }
    setMessage(QString());
}

void UserNamePopuppanel::releaseClose()
{
    // A change on its way still lands; its answer refreshes the name.
    setMessage(QString());
    setOpened(false);
}

void UserNamePopuppanel::onCompleted(int transferResult, int /*httpStatus*/, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcMine) << "##server failed to handle updateNickName request,error";
        setMessage(QStringLiteral("网络异常，昵称没有修改"));
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in updateNickName request:{0}"), QString(),
        QStringLiteral("##server failed to handle updateNickName request,error: {0}"),
        QStringLiteral("errorMsg")};
    const QXReplyCheck::Result result = QXReplyCheck::check(body, wording, lcMine());
    if (result.outcome == QXReplyCheck::Outcome::ServerFailed) {
        setMessage(result.errorText.isEmpty()
                       ? QStringLiteral("服务器异常，昵称没有修改")
                       : QStringLiteral("昵称没有修改：") + result.errorText);
        return;
    }
    if (!result.ok()) {
        setMessage(QStringLiteral("服务器异常，昵称没有修改"));
        return;
    }
    setOpened(false);
    emit nickname_changed(m_sentText);
}

void UserNamePopuppanel::setOpened(bool opened)
{
    if (m_opened == opened) {
        return;
    }
    m_opened = opened;
    emit openedChanged();
}

void UserNamePopuppanel::setMessage(const QString &message)
{
    if (m_message == message) {
        return;
    }
    m_message = message;
    emit messageChanged();
}
