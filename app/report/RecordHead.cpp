/*
 * Holds the three scores of a report and derives what the head shows from them. updateScores is
 * the one way in; the pose, its image and the texts are worked out afresh on each read, while the
 * stars are pushed to the two rank panels.
 */
#include "RecordHead.h"

#include "QXReplyCheck.h"
#include "RankPanel.h"
#include "RichTextMarkup.h"

RecordHead::RecordHead(QObject *parent)
    : QObject(parent), m_pronRank(new RankPanel(this)), m_fluRank(new RankPanel(this))
{
}

RecordHead::Pose RecordHead::poseFor(double totalScore)
{
    // Each bound belongs to the higher pose: 80 is Perfect, 79.9 is Good and 30 is TryAgain. NaN
    // fails every comparison and ends as Sad.
    if (totalScore >= 80) {
        return Pose::Perfect;
    }
    if (totalScore >= 60) {
        return Pose::Good;
    }
    if (totalScore >= 30) {
        return Pose::TryAgain;
    }
    return Pose::Sad;
}

QString RecordHead::poseImage() const
{
    switch (pose()) {
    case Pose::Perfect:
        return QStringLiteral("qrc:/Koutou/assets/report/robot_perfect.svg");
    case Pose::Good:
        return QStringLiteral("qrc:/Koutou/assets/report/robot_good.svg");
    case Pose::TryAgain:
        return QStringLiteral("qrc:/Koutou/assets/report/robot_tryagain.svg");
    case Pose::Sad:
        break;
    }
    return QStringLiteral("qrc:/Koutou/assets/report/robot_sad.svg");
}

void RecordHead::updateScores(double totalScore, double pronScore, double fluScore)
{
    // The scores are stored before scoresChanged, since bindings read the getters again on that
    // signal.
    m_total = totalScore;
    m_pron = pronScore;
    m_flu = fluScore;
    m_pronRank->updateRank(RankPanel::starsForScore(pronScore));
    m_fluRank->updateRank(RankPanel::starsForScore(fluScore));
    emit scoresChanged();
}

QString RecordHead::pronText() const
{
    return RichTextMarkup::toStyledText(QXReplyCheck::fill(ScoreMarkup, QString::number(m_pron)),
                                        LabelPixelSize);
}

QString RecordHead::fluText() const
{
    return RichTextMarkup::toStyledText(QXReplyCheck::fill(ScoreMarkup, QString::number(m_flu)),
                                        LabelPixelSize);
}
