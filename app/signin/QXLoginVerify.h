#pragma once

#include "SceneNode.h"
#include "SignInCodeTarget.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

class QXClientConf;
class QXHttpRequest;

// The code screen: four single-digit boxes for the code sent to the number.
// Typing into a box moves on to the next and empties those after it; the
// fourth digit submits the code. On success the learner is signed in (the
// user record, the id, the host and "qxlogin.cfg") and home is shown; on a
// failure the boxes are emptied for another try. Made for each sign-in the
// host asks for; the back key leaves for the phone-number screen.
class QXLoginVerify : public SceneNode, public SignInCodeTarget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main window")

    Q_PROPERTY(QString phoneNumber READ phoneNumber NOTIFY phoneNumberChanged)
    Q_PROPERTY(QStringList boxes READ boxes NOTIFY boxesChanged)
    Q_PROPERTY(int focusedBox READ focusedBox NOTIFY focusedBoxChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY hintTextChanged)
    Q_PROPERTY(bool errorVisible READ isErrorVisible NOTIFY errorChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    static constexpr int BoxCount = 4;
    static constexpr int ErrorPanelMs = 2000;
    static inline const QString LoginPath = QStringLiteral("/logic/user/loginByPhone");
    static inline const QString Hint = QStringLiteral("验证码已发送至 ");
    static inline const QString CheckingHint = QStringLiteral("验证码校验中");
    static inline const QString WrongCodeError = QStringLiteral("验证码错误，请重新输入");
    static inline const QString NetworkError = QStringLiteral("网络错误，请检查网络后重试");
    static inline const QString ServerError = QStringLiteral("服务器繁忙，请稍后再试");

    // conf defaults to the process-wide configuration.
    explicit QXLoginVerify(QObject *parent = nullptr, QXClientConf *conf = nullptr);
    ~QXLoginVerify() override;

    // The number the code was sent to: kept and put after the hint.
    QString phoneNumber() const { return m_phoneNumber; }
    Q_INVOKABLE void updatePhoneNumber(const QString &phoneNumber) override;

    // The learner's edit of a box (0 to 3). Only digits count: anything
    // else is dropped, and several digits (a paste) fill the boxes in order.
    Q_INVOKABLE void editBox(int index, const QString &text);
    Q_INVOKABLE void pressBack();
    bool handleBack() override;

    QStringList boxes() const { return m_boxes; }
    int focusedBox() const { return m_focusedBox; }
    QString hintText() const { return m_hintText; }
    bool isErrorVisible() const { return m_errorVisible; }
    QString errorText() const { return m_errorText; }
    bool isBusy() const;

signals:
    void phoneNumberChanged();
    void boxesChanged();
    void focusedBoxChanged();
    void hintTextChanged();
    void errorChanged();
    void busyChanged();
    // The keyboard focus goes to that box (also when it is there already).
    void focusMoved(int index);

private:
    void submit();
    void onLoginReply(int transferResult, int httpStatus, const QByteArray &body);
    void fail(const QString &text);
    void setFocusedBox(int index);
    void setHintText(const QString &text);

    QPointer<QXClientConf> m_conf;
    QXHttpRequest *m_loginRequest;
    QTimer m_errorTimer;
    QString m_phoneNumber;
    QStringList m_boxes;
    int m_focusedBox = 0;
    QString m_hintText;
    QString m_errorText;
    bool m_errorVisible = false;
};
