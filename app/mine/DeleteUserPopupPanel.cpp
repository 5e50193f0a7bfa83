/*
 * Runs the account deletion popup on top of MinePopup. Opening clears the message of an earlier
 * try, and onDone becomes signal_qx_logout, which Mine connects to its logout.
 */
#include "DeleteUserPopupPanel.h"

DeleteUserPopupPanel::DeleteUserPopupPanel(QObject *parent)
    : MinePopup(Path, QStringLiteral("deleteUser"), QStringLiteral("账号没有注销"), parent)
{
}

void DeleteUserPopupPanel::open()
{
    setMessage(QString());
    setOpened(true);
}

void DeleteUserPopupPanel::releaseConfirm()
{
    send({});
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

void DeleteUserPopupPanel::onDone()
{
    emit signal_qx_logout();
}
