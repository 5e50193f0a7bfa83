#pragma once

#include "MinePopup.h"

#include <QString>

// The account deletion popup of the personal screen: confirm sends the
// deletion of the signed-in learner's account, cancel closes it. Only a
// deletion the server confirms signs the learner out (signal_qx_logout);
// any failure keeps the popup open with the reason and the learner signed in.
class DeleteUserPopupPanel : public MinePopup
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the personal screen")

public:
    static inline const QString Path = QStringLiteral("/logic/content/deleteUser");

    explicit DeleteUserPopupPanel(QObject *parent = nullptr);

    Q_INVOKABLE void open();
    Q_INVOKABLE void releaseConfirm();
    Q_INVOKABLE void releaseCancel();

signals:
    // The account is gone: the personal screen signs the learner out.
    void signal_qx_logout();

private:
    void onDone() override;
};
