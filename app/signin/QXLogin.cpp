/*
 * Asks the server to send a sign-in code to a phone number. pressGetCode() needs a valid number
 * and the ticked agreement before it posts; onCodeReply() then either shows an error for a while
 * or makes a fresh code screen, gives it the number and leaves to it. The agreement links and the
 * back key are passed to the host, which is reached through the main window and may be absent.
 */
#include "QXLogin.h"

#include "AppPlugin.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "SignInCodeTarget.h"
#include "appmain.h"

#include <QJsonObject>
#include <QRegularExpression>

QXLogin::QXLogin(QObject *parent, QXClientConf *conf)
    : SceneNode(parent), m_conf(conf ? conf : QXClientConf::instance()),
      m_codeRequest(new QXHttpRequest(this))
{
    connect(m_codeRequest, &QXHttpRequest::completed, this, &QXLogin::onCodeReply);
    connect(m_codeRequest, &QXHttpRequest::busyChanged, this, &QXLogin::busyChanged);
    m_errorTimer.setSingleShot(true);
    m_errorTimer.setInterval(ErrorPanelMs);
    connect(&m_errorTimer, &QTimer::timeout, this, [this] {
        m_errorVisible = false;
        emit errorChanged();
    });
    if (m_conf) {
        // QXLoginVerify stores the phone number as the user id, so the field starts with the
        // number of the last sign-in.
        m_phoneText = m_conf->QXUserId();
    }
}

QXLogin::~QXLogin() = default;

bool QXLogin::isValidPhoneNumber(const QString &text)
{
    // Eleven digits in all: a 1, one of 3 to 9, then nine more, so a number beginning with 12 is
    // refused. Being static, the pattern is built once.
    static const QRegularExpression rule(QStringLiteral("^1[3-9][0-9]{9}$"));
    return rule.match(text).hasMatch();
}

bool QXLogin::isBusy() const
{
    return m_codeRequest->isBusy();
}

void QXLogin::setPhoneText(const QString &text)
{
    if (m_phoneText == text) {
        return;
    }
    m_phoneText = text;
    emit phoneTextChanged();
}

void QXLogin::releaseAgreement(bool ticked)
{
    if (m_agreed != ticked) {
        m_agreed = ticked;
        emit agreedChanged();
    }
    // Stands outside the check above: the notice can be showing while m_agreed is unchanged, since
    // pressGetCode() raises it too.
    setNoticeVisible(!ticked);
}

void QXLogin::pressGetCode()
{
    // The method can be called whatever the button's state, so the number is tested here again.
    if (!isGetCodeEnabled()) {
        return;
    }
    if (!m_agreed) {
        setNoticeVisible(true);
        return;
    }
    const QString baseUrl = m_conf ? m_conf->QXLogicServerUrl() : QString();
    const int started = m_codeRequest->postJson(
        QUrl(baseUrl + GetVerifyCodePath),
        QJsonObject{{QStringLiteral("qxId"), AppId}, {QStringLiteral("phoneNumber"), m_phoneText}});
    if (started != QXHttpRequest::Started) {
        qCCritical(lcLogin) << "An error occurred in the getVerifyCode HTTP request.";
        return;
    }
    // Kept apart from m_phoneText, which can still be edited before the reply comes; the code
    // screen has to name the number the code went to.
    m_sentNumber = m_phoneText;
}

void QXLogin::onCodeReply(int transferResult, int /*httpStatus*/, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcLogin) << "##server failed to handle getVefiryCode request,error";
        showError(NetworkError);
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getVefiryCode request:{0}"), QString(),
        QStringLiteral("##server failed to handle getVefiryCode request,error: {0}"),
        QStringLiteral("errorMsg")};
    const QXReplyCheck::Result result = QXReplyCheck::check(body, wording, lcLogin());
    if (!result.ok()) {
        // The server's own text says what went wrong (a second code within a
        // minute, a number it refuses) when it gives one.
        showError(result.outcome == QXReplyCheck::Outcome::ServerFailed &&
                          !result.errorText.isEmpty()
                      ? result.errorText
                      : ServerError);
        return;
    }
    appmain *main = mainWindow();
    if (!main) {
        return;
    }
    // One code screen at a time.
    if (SceneNode *old = main->getSceneNodeByName(QXConstants::QXLOGINVERIFY_SCENE_NAME)) {
        main->removeScreen(old);
    }
    SceneNode *verify = main->createScreen(QXConstants::QXLOGINVERIFY_SCENE_NAME);
    // A null screen, or one that cannot take a number, both give null here and end in ServerError.
    auto *codeTarget = dynamic_cast<SignInCodeTarget *>(verify);
    if (!codeTarget) {
        showError(ServerError);
        return;
    }
    // The number is handed over before leaving, so the code screen has its hint when it appears.
    codeTarget->updatePhoneNumber(m_sentNumber);
    leaveTo(verify->name());
}

void QXLogin::releaseServiceAgreement()
{
    appmain *main = mainWindow();
    if (AppPlugin *host = main ? main->host() : nullptr) {
        host->displayAgreementDoc();
    }
}

void QXLogin::releasePrivacyPolicy()
{
    appmain *main = mainWindow();
    if (AppPlugin *host = main ? main->host() : nullptr) {
        host->displayPrivateDoc();
    }
}

bool QXLogin::handleBack()
{
    appmain *main = mainWindow();
    if (AppPlugin *host = main ? main->host() : nullptr) {
        host->QXOnBack();
        // True only when a host took the key; with no main window or no host the key counts as not
        // handled.
        return true;
    }
    return false;
}

void QXLogin::showError(const QString &text)
{
    m_errorText = text;
    m_errorVisible = true;
    emit errorChanged();
    // Starting a running timer begins its interval anew, so a second error also stays for the full
    // 2000 ms.
    m_errorTimer.start();
}

void QXLogin::setNoticeVisible(bool visible)
{
    if (m_noticeVisible == visible) {
        return;
    }
    m_noticeVisible = visible;
    emit noticeVisibleChanged();
}
