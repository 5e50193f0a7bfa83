#pragma once

#include "QXHttpRequest.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The nickname popup of the personal screen: a text field filled with the
// current nickname (or the phone number while there is none), a modify
// button that is enabled whenever the field is not empty, and a close
// button. Modify sends the field's text as it is; the popup closes when the
// server has stored it and stays open with the text as typed otherwise.
class UserNamePopuppanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the personal screen")

    Q_PROPERTY(bool opened READ isOpened NOTIFY openedChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool modifyEnabled READ isModifyEnabled NOTIFY modifyEnabledChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    static inline const QString Path = QStringLiteral("/logic/user/updateNickName");

    explicit UserNamePopuppanel(QObject *parent = nullptr);

    // Fills the field (nickname, else the user id) and opens the popup.
    Q_INVOKABLE void open();
    Q_INVOKABLE void releaseModify();
    Q_INVOKABLE void releaseClose();

    bool isOpened() const { return m_opened; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool isModifyEnabled() const { return !m_text.isEmpty() && !isBusy(); }
    bool isBusy() const { return m_request.isBusy(); }
    // Why the last change failed, for the learner; empty otherwise.
    QString message() const { return m_message; }

signals:
    void openedChanged();
    void textChanged();
    void modifyEnabledChanged();
    void busyChanged();
    void messageChanged();
    // The server stored the nickname.
    void nickname_changed(const QString &nickName);

private:
    void onCompleted(int transferResult, int httpStatus, const QByteArray &body);
    void setOpened(bool opened);
    void setMessage(const QString &message);

    QXHttpRequest m_request;
    bool m_opened = false;
    QString m_text;
    QString m_sentText;
    QString m_message;
};
