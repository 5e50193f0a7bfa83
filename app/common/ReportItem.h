#pragma once

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>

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

public:
    explicit ReportItem(QObject *parent = nullptr);

    // One sentence entry: "voiceId", "en", "score", "cn".
    Q_INVOKABLE void updateContent(const QJsonObject &sentInfo);
    Q_INVOKABLE void pressPlay() { emit report_item_play(m_voiceId, m_englishText); }

    QString voiceId() const { return m_voiceId; }
    QString englishText() const { return m_englishText; }
    QString styledEnglishText() const;
    QString chineseText() const { return m_chineseText; }
    bool isChineseVisible() const { return !m_chineseText.isEmpty(); }
    int score() const { return m_score; }
    RankPanel *rank() const { return m_rank; }

signals:
    void contentChanged();
    void report_item_play(const QString &resourceId, const QString &strEn);

private:
    QString m_voiceId;
    QString m_englishText;
    QString m_chineseText;
    int m_score = 0;
    RankPanel *m_rank;
};
