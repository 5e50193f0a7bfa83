/*
 * Holds one sentence of a report and offers it as plain text, styled text or tappable pieces. A
 * tap comes back as a word index and leaves as word_tapped, carrying the evaluated word and the
 * row's voice id.
 */
#include "ReportItem.h"

#include "RankPanel.h"
#include "ReplyNumber.h"
#include "RichTextMarkup.h"

ReportItem::ReportItem(QObject *parent) : QObject(parent), m_rank(new RankPanel(this)) {}

bool ReportItem::updateContent(const QJsonObject &sentInfo)
{
    const std::optional<double> score =
        ReplyNumber::readScore(sentInfo.value(QLatin1String("score")));
    // Checked before any field is set, so a refused entry leaves the row as it was.
    if (!score) {
        return false;
    }
    m_voiceId = sentInfo.value(QLatin1String("voiceId")).toString();
    m_englishText = sentInfo.value(QLatin1String("en")).toString();
    m_chineseText = sentInfo.value(QLatin1String("cn")).toString();
    // The fraction is cut off, not rounded: 59.9 becomes 59, and the stars are based on that.
    m_score = int(*score);
    // Refused word data becomes an empty list; the row stays valid, but pieces() is then empty.
    m_words = WordTips::wordsFromJson(sentInfo.value(QLatin1String("words")), m_englishText)
                  .value_or(QList<EvaluatedWord>());
    // A score of 0 earns no star and leaves the stars as they were.
    m_rank->updateRank(RankPanel::starsForScore(m_score));
    emit contentChanged();
    return true;
}

QVariantList ReportItem::pieces() const
{
    return WordTips::pieceList(m_englishText, m_words, RichTextMarkup::DefaultLabelPixelSize);
}

void ReportItem::tapWord(int index)
{
    // Pieces without a word carry -1, which is ignored here.
    if (index >= 0 && index < m_words.size() && m_words.at(index).hasTip()) {
        emit word_tapped(m_words.at(index), m_voiceId);
    }
}

QString ReportItem::styledEnglishText() const
{
    return RichTextMarkup::toStyledText(m_englishText);
}
