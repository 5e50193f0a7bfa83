#include "ProgressModel.h"

#include "QXLogging.h"

#include <QJsonObject>
#include <QTimeZone>

namespace {

// A reply covers 30 days; more rows than days are cut.
constexpr int kMaxDays = 31;

bool readScore(const QJsonObject &entry, const char *key, double &out)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    if (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > 100) {
        return false;
    }
    out = value.toDouble();
    return true;
}

} // namespace

ProgressModel::ProgressModel(QObject *parent) : QAbstractTableModel(parent) {}

int ProgressModel::setFromReply(const QJsonArray &days)
{
    QList<Day> rows;
    for (const QJsonValue &value : days) {
        if (rows.size() == kMaxDays) {
            qCWarning(lcMine) << "progress: kept the first" << kMaxDays << "of" << days.size()
                              << "days";
            break;
        }
        const QJsonObject entry = value.toObject();
        Day day;
        day.date = QDate::fromString(entry.value(QLatin1String("date")).toString(), Qt::ISODate);
        if (!value.isObject() || !day.date.isValid() || !readScore(entry, "total", day.total) ||
            !readScore(entry, "pron", day.pron) || !readScore(entry, "flu", day.flu) ||
            (!rows.isEmpty() && rows.last().date >= day.date)) {
            qCWarning(lcMine) << "progress: skipped a day of the wrong shape";
            continue;
        }
        rows.append(day);
    }
    beginResetModel();
    m_days = rows;
    endResetModel();
    emit countChanged();
    return static_cast<int>(m_days.size());
}

void ProgressModel::clear()
{
    beginResetModel();
    m_days.clear();
    endResetModel();
    emit countChanged();
}

const ProgressModel::Day *ProgressModel::at(int row) const
{
    return row >= 0 && row < m_days.size() ? &m_days.at(row) : nullptr;
}

QDateTime ProgressModel::chartTime(const QDate &date)
{
    return QDateTime(date, QTime(12, 0), QTimeZone(8 * 3600));
}

QDateTime ProgressModel::firstDay() const
{
    // The 30 days of the reply, or earlier days a reply held.
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date();
    QDate first = today.addDays(-29);
    if (!m_days.isEmpty() && m_days.first().date < first) {
        first = m_days.first().date;
    }
    return chartTime(first.addDays(-1));
}

QDateTime ProgressModel::lastDay() const
{
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date();
    const QDate last = m_days.isEmpty() ? today : std::max(today, m_days.last().date);
    return chartTime(last.addDays(1));
}

int ProgressModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_days.size());
}

int ProgressModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProgressModel::data(const QModelIndex &index, int role) const
{
    const Day *day = index.isValid() ? at(index.row()) : nullptr;
    if (!day || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    switch (index.column()) {
    case DayColumn:
        return static_cast<double>(chartTime(day->date).toMSecsSinceEpoch());
    case TotalColumn:
        return day->total;
    case PronColumn:
        return day->pron;
    case FluColumn:
        return day->flu;
    default:
        return {};
    }
}
