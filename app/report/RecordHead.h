#pragma once

#include <QObject>
#include <QQmlEngine>

class RankPanel;
Q_MOC_INCLUDE("RankPanel.h")

// The head of a practice report: the total score with a robot pose for it,
// and the pronunciation and fluency scores, each in large type and as stars.
class RecordHead : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a report screen")
    Q_PROPERTY(QString totalText READ totalText NOTIFY scoresChanged)
    Q_PROPERTY(Pose pose READ pose NOTIFY scoresChanged)
    Q_PROPERTY(QString poseImage READ poseImage NOTIFY scoresChanged)
    Q_PROPERTY(QString pronText READ pronText NOTIFY scoresChanged)
    Q_PROPERTY(QString fluText READ fluText NOTIFY scoresChanged)
    Q_PROPERTY(RankPanel *pronRank READ pronRank CONSTANT)
    Q_PROPERTY(RankPanel *fluRank READ fluRank CONSTANT)

public:
    enum class Pose
    {
        Perfect,
        Good,
        TryAgain,
        Sad
    };
    Q_ENUM(Pose)

    // The score in large type followed by 分.
    static inline const QString ScoreMarkup = QStringLiteral("[font_size=115]{0}[/font_size]分");
    static constexpr double LabelPixelSize = 48;

    explicit RecordHead(QObject *parent = nullptr);

    Q_INVOKABLE void updateScores(double totalScore, double pronScore, double fluScore);

    static Pose poseFor(double totalScore);

    QString totalText() const { return QString::number(m_total); }
    Pose pose() const { return poseFor(m_total); }
    QString poseImage() const;
    // Styled text of ScoreMarkup.
    QString pronText() const;
    QString fluText() const;
    RankPanel *pronRank() const { return m_pronRank; }
    RankPanel *fluRank() const { return m_fluRank; }

signals:
    void scoresChanged();

private:
    double m_total = 0;
    double m_pron = 0;
    double m_flu = 0;
    RankPanel *m_pronRank;
    RankPanel *m_fluRank;
};
