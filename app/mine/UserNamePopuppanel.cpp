/*
 * Holds the nickname field's text and decides when modify is enabled, while the base popup does
 * the sending. open fills the field, releaseModify sends it, and onDone announces what was sent.
 */
#include "UserNamePopuppanel.h"

#include "QXClientConf.h"

UserNamePopuppanel::UserNamePopuppanel(QObject *parent)
    : MinePopup(Path, QStringLiteral("updateNickName"), QStringLiteral("昵称没有修改"), parent)
{
    // isModifyEnabled also depends on isBusy, so a change there has to be announced as well.
    connect(this, &MinePopup::busyChanged, this, &UserNamePopuppanel::modifyEnabledChanged);
}

void UserNamePopuppanel::open()
{
    const QXClientConf *conf = QXClientConf::instance();
    const QString nickname = conf ? conf->QXNickname() : QString();
    setText(nickname.isEmpty() && conf ? conf->QXUserId() : nickname);
    setMessage(QString());
    setOpened(true);
}

void UserNamePopuppanel::setText(const QString &text)
{
    if (m_text == text) {
        return;
    }
    // Read before the text changes: "" to "a" flips the state, "a" to "ab" does not.
    const bool wasEnabled = isModifyEnabled();
    m_text = text;
    emit textChanged();
    if (wasEnabled != isModifyEnabled()) {
        emit modifyEnabledChanged();
    }
}

void UserNamePopuppanel::releaseModify()
{
    if (m_text.isEmpty()) {
        return;
    }
    // The field may be edited before the answer comes; onDone needs the text that was sent.
    m_sentText = m_text;
    send({{QStringLiteral("nickName"), m_text}});
}

void UserNamePopuppanel::releaseClose()
{
    // A change on its way still lands; its answer refreshes the name.
    setMessage(QString());
    setOpened(false);
}

void UserNamePopuppanel::onDone()
{
    emit nickname_changed(m_sentText);
}
