#pragma once

#include "SceneNode.h"

#include <QPointer>
#include <QString>
#include <QTimer>

class QXClientConf;
class QXHttpRequest;

// The phone-number sign-in screen: the learner types a mainland mobile
// number, ticks the agreement and asks for a code; on success a new code
// screen takes over with the number that was sent, and this screen removes
// itself (the router makes a fresh one when it is next shown).
class QXLogin : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main window")

    Q_PROPERTY(QString phoneText READ phoneText NOTIFY phoneTextChanged)
    Q_PROPERTY(bool getCodeEnabled READ isGetCodeEnabled NOTIFY phoneTextChanged)
    Q_PROPERTY(bool agreed READ isAgreed NOTIFY agreedChanged)
    Q_PROPERTY(bool noticeVisible READ isNoticeVisible NOTIFY noticeVisibleChanged)
    Q_PROPERTY(bool errorVisible READ isErrorVisible NOTIFY errorChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString noticeText READ noticeText CONSTANT)

public:
    static inline const QString GetVerifyCodePath = QStringLiteral("/logic/user/getVerifyCode");
    // The app's id for the code request: the letters Q, X, O, O and the digit 1.
    static inline const QString AppId = QStringLiteral("QXOO1");
    static inline const QString NoticeText =
        QStringLiteral("请先阅读并勾选同意《用户服务协议》和《隐私政策》");
    static inline const QString NetworkError = QStringLiteral("网络错误，请检查网络后重试");
    static inline const QString ServerError = QStringLiteral("服务器繁忙，请稍后再试");
    static constexpr int ErrorPanelMs = 2000;

    // conf defaults to the process-wide configuration.
    explicit QXLogin(QObject *parent = nullptr, QXClientConf *conf = nullptr);
    ~QXLogin() override;

    // The number rule: ^1[3-9]\d{9}$ over the whole text.
    static bool isValidPhoneNumber(const QString &text);

    // The learner's edit of the phone field.
    Q_INVOKABLE void setPhoneText(const QString &text);
    // The tick box was released in this state.
    Q_INVOKABLE void releaseAgreement(bool ticked);
    Q_INVOKABLE void pressGetCode();
    Q_INVOKABLE void releaseServiceAgreement();
    Q_INVOKABLE void releasePrivacyPolicy();
    bool handleBack() override;

    QString phoneText() const { return m_phoneText; }
    bool isGetCodeEnabled() const { return isValidPhoneNumber(m_phoneText); }
    bool isAgreed() const { return m_agreed; }
    bool isNoticeVisible() const { return m_noticeVisible; }
    bool isErrorVisible() const { return m_errorVisible; }
    QString errorText() const { return m_errorText; }
    QString noticeText() const { return NoticeText; }
    bool isBusy() const;

signals:
    void phoneTextChanged();
    void agreedChanged();
    void noticeVisibleChanged();
    void errorChanged();
    void busyChanged();

private:
    void onCodeReply(int transferResult, int httpStatus, const QByteArray &body);
    void showError(const QString &text);
    void setNoticeVisible(bool visible);

    QPointer<QXClientConf> m_conf;
    QXHttpRequest *m_codeRequest;
    QTimer m_errorTimer;
    QString m_phoneText;
    // The number the outstanding request was sent for.
    QString m_sentNumber;
    QString m_errorText;
    bool m_agreed = false;
    bool m_noticeVisible = false;
    bool m_errorVisible = false;
};
