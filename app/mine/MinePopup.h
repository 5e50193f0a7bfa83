#pragma once

#include "QXHttpRequest.h"

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// What the popups of the personal screen share: open or closed, one request
// to the logic server for the signed-in learner (busy while it is on its
// way), and why it failed, for the learner. A reply the server confirms
// closes the popup; any failure keeps it open with the reason.
class MinePopup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the personal screen")

    Q_PROPERTY(bool opened READ isOpened NOTIFY openedChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    bool isOpened() const { return m_opened; }
    bool isBusy() const { return m_request.isBusy(); }
    // Why the last request failed, for the learner; empty otherwise.
    QString message() const { return m_message; }

signals:
    void openedChanged();
    void busyChanged();
    void messageChanged();

protected:
    // The request goes to `path`; `request` names it in the log
    // ("deleteUser"), `notDone` tells the learner what a failure left undone
    // ("账号没有注销").
    MinePopup(const QString &path, const QString &request, const QString &notDone, QObject *parent);

    // Sends the fields with the signed-in learner's "userId" and clears the
    // message; false, logged, when the request could not be sent.
    bool send(QJsonObject fields);
    // The server did what was asked; the popup has closed.
    virtual void onDone() = 0;

    void setOpened(bool opened);
    void setMessage(const QString &message);

private:
    void onCompleted(int transferResult, int httpStatus, const QByteArray &body);

    QXHttpRequest m_request;
    const QString m_path;
    const QString m_requestName;
    const QString m_notDone;
    bool m_opened = false;
    QString m_message;
};
