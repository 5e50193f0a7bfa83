/*
 * Holds the number, signalling real changes only, and goes back through the main window; without
 * one the back key is reported as not handled.
 */
#include "LoginVerifyScreen.h"

#include "QXConstants.h"
#include "appmain.h"

LoginVerifyScreen::LoginVerifyScreen(QObject *parent) : SceneNode(parent) {}

void LoginVerifyScreen::updatePhoneNumber(const QString &phoneNumber)
{
    if (m_phoneNumber == phoneNumber) {
        return;
    }
    m_phoneNumber = phoneNumber;
    emit phoneNumberChanged();
}

bool LoginVerifyScreen::handleBack()
{
    appmain *main = mainWindow();
    if (!main) {
        return false;
    }
    main->display(QXConstants::QXLOGIN_SCENE_NAME);
    // This call is handed the object itself, so no member is touched afterwards.
    main->removeScreen(this);
    return true;
}
