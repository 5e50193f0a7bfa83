/*
 * Keeps the rating as one number and derives the star pictures from it on each read, so only the
 * number needs guarding.
 */
#include "RankPanel.h"

#include <cmath>

RankPanel::RankPanel(QObject *parent) : QObject(parent) {}

QStringList RankPanel::starSources() const
{
    QStringList sources;
    for (int star = 1; star <= StarCount; ++star) {
        sources.append(star <= m_rank ? ActiveStar : InactiveStar);
    }
    return sources;
}

void RankPanel::updateRank(int rank)
{
    if (rank < 1 || rank > StarCount || rank == m_rank) {
        return;
    }
    m_rank = rank;
    emit rankChanged();
}

int RankPanel::starsForScore(double score)
{
    if (!std::isfinite(score) || score <= 0.0) {
        return 0;
    }
    // Part of a band earns its whole star: 60 / 20 gives 3, while 61 / 20 = 3.05 gives 4.
    return int(std::ceil(score / 20.0));
}

QList<QUrl> RankPanel::starUrls() const
{
    QList<QUrl> urls;
    for (const QString &source : starSources()) {
        urls.append(QUrl(source));
    }
    return urls;
}
