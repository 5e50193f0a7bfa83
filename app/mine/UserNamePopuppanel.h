#pragma once

#include "MinePopup.h"

#include <QString>

// The nickname popup of the personal screen: a text field filled with the
// current nickname (or the phone number while there is none), a modify
// button that is enabled whenever the field is not empty, and a close
// button. Modify sends the field's text as it is; the popup closes when the
// server has stored it and stays open with the text as typed otherwise.
class UserNamePopuppanel : public MinePopup
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the personal screen")

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool modifyEnabled READ isModifyEnabled NOTIFY modifyEnabledChanged)

public:
    static inline const QString Path = QStringLiteral("/logic/user/updateNickName");

    explicit UserNamePopuppanel(QObject *parent = nullptr);

    // Fills the field (nickname, else the user id) and opens the popup.
    Q_INVOKABLE void open();
    Q_INVOKABLE void releaseModify();
    Q_INVOKABLE void releaseClose();

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool isModifyEnabled() const { return !m_text.isEmpty() && !isBusy(); }

signals:
    void textChanged();
    void modifyEnabledChanged();
    // The server stored the nickname.
    void nickname_changed(const QString &nickName);

private:
    void onDone() override;

    QString m_text;
    QString m_sentText;
};
