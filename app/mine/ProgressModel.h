#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QJsonArray>
#include <QQmlEngine>
#include <QList>

// The learner's daily mean scores of the last 30 days, one row per day
// practised, oldest first, as columns a chart's series map: the day's noon
// in China time (ms since the epoch), total, pronunciation, fluency.
class ProgressModel : public QAbstractTableModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the weak-sounds screen")
    Q_PROPERTY(int count READ rowCountValue NOTIFY countChanged)
    Q_PROPERTY(QDateTime firstDay READ firstDay NOTIFY countChanged)
    Q_PROPERTY(QDateTime lastDay READ lastDay NOTIFY countChanged)

public:
    enum Column
    {
        DayColumn,
        TotalColumn,
        PronColumn,
        FluColumn,
        ColumnCount
    };
    Q_ENUM(Column)

    struct Day
    {
        QDate date;
        double total = 0;
        double pron = 0;
        double flu = 0;
    };

    explicit ProgressModel(QObject *parent = nullptr);

    // The rows of a reply's "days"; entries of the wrong shape are skipped
    // with a log line. Returns the number kept.
    int setFromReply(const QJsonArray &days);
    void clear();
    const Day *at(int row) const;

    // The chart's time axis: the last 30 days (today in China time last),
    // with a day's margin on each side.
    QDateTime firstDay() const;
    QDateTime lastDay() const;
    // Noon of a date in China time, as the chart's x value.
    static QDateTime chartTime(const QDate &date);

    int rowCountValue() const { return rowCount(); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void countChanged();

private:
    QList<Day> m_days;
};
