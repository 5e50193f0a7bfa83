#pragma once

#include "QXHttpRequest.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The account deletion popup of the personal screen: confirm sends the
// deletion of the signed-in learner's account, cancel closes it. Only a
// deletion the server confirms signs the learner out (signal_qx_logout);
// any failure keeps the popup open with the reason and the learner signed in.
class DeleteUserPopupPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the personal screen")

    Q_PROPERTY(bool opened READ isOpened NOTIFY openedChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    static inline const QString Path = QStringLiteral("/logic/content/deleteUser");

    explicit DeleteUserPopupPanel(QObject *parent = nullptr);

    Q_INVOKABLE void open();
    Q_INVOKABLE void releaseConfirm();
    Q_INVOKABLE void releaseCancel();

    bool isOpened() const { return m_opened; }
    bool isBusy() const { return m_request.isBusy(); }
    QString message() const { return m_message; }

signals:
    void openedChanged();
    void busyChanged();
    void messageChanged();
    // The account is gone: the personal screen signs the learner out.
    void signal_qx_logout();

private:
    void onCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void setOpened(bool opened);
    void setMessage(const QString &message);

    QXHttpRequest m_request;
    bool m_opened = false;
    QString m_message;
};
