#pragma once

#include "ConversationItem.h"
#include "WordTips.h"

#include <QVariantMap>

// The bubble of one scored recording of the learner: the utterance as the
// server marked it, the fluency and pronunciation scores and a result badge.
class UserItem : public ConversationItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bubbles are created by their practice screen")
    Q_PROPERTY(QString displayText READ getEnString NOTIFY contentChanged)
    Q_PROPERTY(QString styledDisplayText READ styledDisplayText NOTIFY contentChanged)
    Q_PROPERTY(QString badgeImage READ badgeImage NOTIFY contentChanged)
    Q_PROPERTY(QString fluScoreText READ fluScoreText NOTIFY contentChanged)
    Q_PROPERTY(QString pronScoreText READ pronScoreText NOTIFY contentChanged)
    Q_PROPERTY(QString chineseText READ chineseText NOTIFY chineseTextChanged)
    Q_PROPERTY(Badge badge READ badge NOTIFY contentChanged)
    // The sentence word by word when the server judged each word (see
    // WordTips::pieceList); empty otherwise, and the label shows
    // styledDisplayText.
    Q_PROPERTY(QVariantList pieces READ pieces NOTIFY contentChanged)

public:
    enum class Badge
    {
        None,
        Perfect,
        Good,
        TryAgain
    };
    Q_ENUM(Badge)

    explicit UserItem(QObject *parent = nullptr);

    // "voiceId", "en", "fluScore", "pronScore" and "displayText". The badge
    // follows the mean of the two scores: perfect from 80, good from 60,
    // below that "try again", or none when displayTryFlag is false.
    Q_INVOKABLE void updateContent(const QVariantMap &content, bool displayTryFlag = true);
    Q_INVOKABLE void updateCnText(const QString &text) override;
    Q_INVOKABLE void pressPlay() { emit user_item_play(voiceId()); }
    // The words as the server judged them (none when the reply had none).
    void setWords(const QList<EvaluatedWord> &words);
    const QList<EvaluatedWord> &words() const { return m_words; }
    QVariantList pieces() const;
    // A tap on the word at index: word_tapped when it has a tip.
    Q_INVOKABLE void tapWord(int index);

    // The sentence label's text.
    QString getEnString() const { return m_displayText; }
    // The whole-number part of the score shown (85.5 reads as 85).
    int getFluScore() const { return static_cast<int>(m_fluScore); }
    int getPronScore() const { return static_cast<int>(m_pronScore); }
    double fluScore() const { return m_fluScore; }
    double pronScore() const { return m_pronScore; }
    // The utterance as recognised ("en" of the content; kept, not shown).
    QString recognisedText() const { return m_recognisedText; }

    // The sentence as styled text for its label (the server's colour markup).
    QString styledDisplayText() const;
    // The badge's picture, or "" for none.
    QString badgeImage() const;
    QString fluScoreText() const { return QString::number(m_fluScore); }
    QString pronScoreText() const { return QString::number(m_pronScore); }
    QString chineseText() const { return m_chineseText; }
    Badge badge() const { return m_badge; }

    static Badge badgeFor(double fluency, double pronunciation, bool displayTryFlag);

signals:
    void contentChanged();
    void chineseTextChanged();
    void user_item_play(const QString &voiceId);
    void word_tapped(const EvaluatedWord &word, const QString &voiceId);

private:
    QString m_displayText;
    QString m_recognisedText;
    double m_fluScore = 0;
    double m_pronScore = 0;
    QString m_chineseText;
    Badge m_badge = Badge::None;
    QList<EvaluatedWord> m_words;
};
