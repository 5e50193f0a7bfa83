/*
 * Holds one scored utterance and derives its badge, styled text and word pieces for the view.
 * Content and judged words arrive through separate calls, and each emits contentChanged because
 * the pieces are built from both.
 */
#include "UserItem.h"

#include "RichTextMarkup.h"

UserItem::UserItem(QObject *parent) : ConversationItem(QStringLiteral("UserItem"), parent) {}

UserItem::Badge UserItem::badgeFor(double fluency, double pronunciation, bool displayTryFlag)
{
    // Scores of 85 and 74.8 average 79.9 and give Good, where a rounded mean would give Perfect.
    const double mean = (fluency + pronunciation) / 2.0; // not rounded
    if (mean >= 80) {
        return Badge::Perfect;
    }
    if (mean >= 60) {
        return Badge::Good;
    }
    return displayTryFlag ? Badge::TryAgain : Badge::None;
}

void UserItem::updateContent(const QVariantMap &content, bool displayTryFlag)
{
    // Missing keys read as empty text or 0, so an empty map ends with the TryAgain badge unless
    // displayTryFlag is false. The words from an earlier setWords stay, so reusing the bubble for
    // another sentence needs a new setWords call as well.
    m_displayText = content.value(QStringLiteral("displayText")).toString();
    m_recognisedText = content.value(QStringLiteral("en")).toString();
    m_fluScore = content.value(QStringLiteral("fluScore")).toDouble();
    m_pronScore = content.value(QStringLiteral("pronScore")).toDouble();
    m_badge = badgeFor(m_fluScore, m_pronScore, displayTryFlag);
    setVoiceId(content.value(QStringLiteral("voiceId")).toString());
    emit contentChanged();
}

void UserItem::updateCnText(const QString &text)
{
    if (m_chineseText == text) {
        return;
    }
    m_chineseText = text;
    emit chineseTextChanged();
}

QString UserItem::styledDisplayText() const
{
    return RichTextMarkup::toStyledText(m_displayText, 46);
}

void UserItem::setWords(const QList<EvaluatedWord> &words)
{
    m_words = words;
    emit contentChanged();
}

QVariantList UserItem::pieces() const
{
    return WordTips::pieceList(m_displayText, m_words, 46);
}

void UserItem::tapWord(int index)
{
    // The index comes from the view, so it is checked against the current words; with no judged
    // words every tap is ignored.
    if (index >= 0 && index < m_words.size() && m_words.at(index).hasTip()) {
        emit word_tapped(m_words.at(index), voiceId());
    }
}

QString UserItem::badgeImage() const
{
    switch (m_badge) {
    case Badge::Perfect:
        return QStringLiteral("qrc:/Koutou/assets/panels/result_perfect.svg");
    case Badge::Good:
        return QStringLiteral("qrc:/Koutou/assets/panels/result_good.svg");
    case Badge::TryAgain:
        return QStringLiteral("qrc:/Koutou/assets/panels/result_tryagain.svg");
    case Badge::None:
        break;
    }
    return QString();
}
