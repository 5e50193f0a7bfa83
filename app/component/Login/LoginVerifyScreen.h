#pragma once

#include "SceneNode.h"
#include "SignInCodeTarget.h"

// What the router needs of the code-entry screen, created for each sign-in
// the host asks for: the phone number the code was sent to. The base keeps
// the number; on the back key it shows the phone-number screen and removes
// itself.
class LoginVerifyScreen : public SceneNode, public SignInCodeTarget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main window")

    Q_PROPERTY(QString phoneNumber READ phoneNumber NOTIFY phoneNumberChanged)

public:
    explicit LoginVerifyScreen(QObject *parent = nullptr);

    QString phoneNumber() const { return m_phoneNumber; }
    Q_INVOKABLE void updatePhoneNumber(const QString &phoneNumber) override;

    bool handleBack() override;

signals:
    void phoneNumberChanged();

private:
    QString m_phoneNumber;
};
