#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QQmlEngine>
#include <QList>
#include <QString>

// The learner's weak sounds, worst first, as the server counted them: one
// row per class of error with its Chinese name, how often it happened, its
// trend and an example word.
class WeakSoundModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the weak-sounds screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        IssueRole = Qt::UserRole + 1,
        NameRole,
        CountText, // "出错 4 次 · 3 次练习"
        TrendRole, // "better", "worse", "steady", "new", "idle"
        TrendTextRole,
        ExampleRole,
        TipRole,
        DrillIdRole,
    };
    Q_ENUM(Role)

    struct Sound
    {
        QString issue;
        QString name;
        int count = 0;
        int practices = 0;
        QString trend;
        QString example;
        QString tip;
        QString drillId;
    };

    explicit WeakSoundModel(QObject *parent = nullptr);

    // The rows of a reply's "weakSounds"; entries of the wrong shape are
    // skipped (each with a log line). Returns the number kept.
    int setFromReply(const QJsonArray &list);
    void clear();

    const Sound *at(int row) const;
    int count() const { return static_cast<int>(m_sounds.size()); }
    static QString trendText(const QString &trend);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Sound> m_sounds;
};
