/*
 * Keeps a bubble's texts and its waiting and translation states, and signals the view when they
 * change; playing itself is left to the subclass through raisePlay().
 */
#include "LineItem.h"

void LineItem::updateContent(const QVariantMap &content)
{
    m_englishText = content.value(QStringLiteral("en")).toString();
    m_chineseText = content.value(QStringLiteral("cn")).toString();
    setVoiceId(content.value(QStringLiteral("voiceId")).toString());
    emit contentChanged();
}

void LineItem::updateCnText(const QString &text)
{
    if (m_chineseText == text) {
        return;
    }
    m_chineseText = text;
    emit contentChanged();
}

void LineItem::displayWait()
{
    setWaiting(true);
}

void LineItem::hideWait()
{
    setWaiting(false);
}

void LineItem::setWaiting(bool waiting)
{
    if (m_waiting == waiting) {
        return;
    }
    m_waiting = waiting;
    emit waitingChanged();
}

void LineItem::pressPlay()
{
    // Waiting is set first, so a handler that calls hideWait() during raisePlay() is not
    // overridden.
    displayWait();
    raisePlay(m_englishText);
}

void LineItem::pressTranslate()
{
    // A Chinese text supplied directly by a handler is in place before the translation is
    // revealed.
    emit translate_button_clicked(m_englishText, voiceId());
    m_translationShown = !m_translationShown;
    emit translationShownChanged();
}
