#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>

// The five-star rating: a value from 1 to 5 as filled and empty stars.
class RankPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int rank READ rank NOTIFY rankChanged)
    // The image of each of the five stars, in order.
    Q_PROPERTY(QStringList starSources READ starSources NOTIFY rankChanged)
    // The same as picture addresses, for the view's five stars.
    Q_PROPERTY(QList<QUrl> starUrls READ starUrls NOTIFY rankChanged)

public:
    static constexpr int StarCount = 5;
    static inline const QString ActiveStar =
        QStringLiteral("qrc:/Koutou/assets/panels/star_active.svg");
    static inline const QString InactiveStar =
        QStringLiteral("qrc:/Koutou/assets/panels/star_inactive.svg");

    explicit RankPanel(QObject *parent = nullptr);

    // 0 while never updated (every star shows as laid out: empty).
    int rank() const { return m_rank; }
    QStringList starSources() const;
    QList<QUrl> starUrls() const;
    // Stars 1 … rank filled; ranks outside 1 … 5 change nothing.
    Q_INVOKABLE void updateRank(int rank);

    // The stars a score from 0 to 100 earns: score / 20 rounded up (0 for 0).
    static int starsForScore(double score);

signals:
    void rankChanged();

private:
    int m_rank = 0;
};
