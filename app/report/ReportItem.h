#pragma once

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>

#include "WordTips.h"

class RankPanel;
Q_MOC_INCLUDE("RankPanel.h")

// One row of a practice report: the sentence as the server marked it, its
// Chinese text when there is one, its score as stars and a play button for
// the learner's recording.
class ReportItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows are created by their report list")
    Q_PROPERTY(QString voiceId READ voiceId NOTIFY contentChanged)
    Q_PROPERTY(QString englishText READ englishText NOTIFY contentChanged)
    Q_PROPERTY(QString styledEnglishText READ styledEnglishText NOTIFY contentChanged)
    Q_PROPERTY(QString chineseText READ chineseText NOTIFY contentChanged)
    Q_PROPERTY(bool chineseVisible READ isChineseVisible NOTIFY contentChanged)
    Q_PROPERTY(int score READ score NOTIFY contentChanged)
    Q_PROPERTY(RankPanel *rank READ rank CONSTANT)
    // The sentence word by word when the entry carries "words" (see
    // WordTips::pieceList); empty otherwise.
    Q_PROPERTY(QVariantList pieces READ pieces NOTIFY contentChanged)

public:
    explicit ReportItem(QObject *parent = nullptr);

    // One sentence entry: "voiceId", "en", "score", "cn" and the optional
    // "words" of its evaluation. False (and nothing shown changes) when its
    // "score" is no number.
    Q_INVOKABLE bool updateContent(const QJsonObject &sentInfo);
    Q_INVOKABLE void pressPlay() { emit report_item_play(m_voiceId, m_englishText); }

    QString voiceId() const { return m_voiceId; }
    QString englishText() const { return m_englishText; }
    QString styledEnglishText() const;
    QString chineseText() const { return m_chineseText; }
    bool isChineseVisible() const { return !m_chineseText.isEmpty(); }
    int score() const { return m_score; }
    RankPanel *rank() const { return m_rank; }
    const QList<EvaluatedWord> &words() const { return m_words; }
    QVariantList pieces() const;
    // A tap on the word at index: word_tapped when it has a tip.
    Q_INVOKABLE void tapWord(int index);

signals:
    void contentChanged();
    void report_item_play(const QString &resourceId, const QString &strEn);
    void word_tapped(const EvaluatedWord &word, const QString &voiceId);

private:
    QString m_voiceId;
    QString m_englishText;
    QString m_chineseText;
    int m_score = 0;
    RankPanel *m_rank;
    QList<EvaluatedWord> m_words;
};
