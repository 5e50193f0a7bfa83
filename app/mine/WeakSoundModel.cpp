/*
 * Turns a JSON list into checked rows and serves them to views by role. setFromReply builds the
 * new rows aside and swaps them in within a model reset, so a view does not see a half-filled
 * list. data finds its row through at, which holds the range check, and composes the count and
 * trend texts on request instead of storing them.
 */
#include "WeakSoundModel.h"

#include "QXLogging.h"

#include <QJsonObject>

namespace {

// The most rows the screen lists: every class of error has a row, with room
// for classes a newer server may add.
constexpr int kMaxRows = 50;
constexpr int kMaxTextLength = 200;

// Returns whether the entry may be kept. A missing or null value passes only when optional and
// leaves out as it was; a value of another type fails even when optional. Long text is cut, not
// refused: 250 characters become the first 200.
bool readText(const QJsonObject &entry, const char *key, QString &out, bool required)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        return !required;
    }
    if (!value.isString()) {
        return false;
    }
    out = value.toString().left(kMaxTextLength);
    return !(required && out.isEmpty());
}

// JSON numbers arrive as doubles, so a fraction is dropped: 3.7 becomes 3. The limit of 1e9 keeps
// the cast within a 32-bit int, and a missing count fails the entry.
bool readCount(const QJsonObject &entry, const char *key, int &out)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    if (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > 1e9) {
        return false;
    }
    out = static_cast<int>(value.toDouble());
    return true;
}

} // namespace

WeakSoundModel::WeakSoundModel(QObject *parent) : QAbstractListModel(parent) {}

int WeakSoundModel::setFromReply(const QJsonArray &list)
{
    QList<Sound> sounds;
    for (const QJsonValue &value : list) {
        // Counts rows kept, not entries read, so skipped entries use up no room. With 60 good
        // entries the 51st ends the loop; with exactly 50 nothing is logged.
        if (sounds.size() == kMaxRows) {
            qCWarning(lcMine) << "weak sounds: kept the first" << kMaxRows << "of"
                                    << list.size();
            break;
        }
        const QJsonObject entry = value.toObject();
        Sound sound;
        if (!value.isObject() || !readText(entry, "issue", sound.issue, true) ||
            !readText(entry, "name", sound.name, true) ||
            !readText(entry, "drillId", sound.drillId, true) ||
            !readCount(entry, "count", sound.count) ||
            !readCount(entry, "practices", sound.practices) ||
            !readText(entry, "trend", sound.trend, false) ||
            !readText(entry, "example", sound.example, false) ||
            !readText(entry, "tip", sound.tip, false)) {
            qCWarning(lcMine) << "weak sounds: skipped an entry of the wrong shape";
            continue;
        }
        sounds.append(sound);
    }
    // The rows may change only between these two calls, since views drop what they know of the old
    // rows on a reset.
    beginResetModel();
    m_sounds = sounds;
    endResetModel();
    emit countChanged();
    return static_cast<int>(m_sounds.size());
}

void WeakSoundModel::clear()
{
    beginResetModel();
    m_sounds.clear();
    endResetModel();
    emit countChanged();
}

// The pointer leads into m_sounds, so use it at once and don't keep it past the next setFromReply
// or clear.
const WeakSoundModel::Sound *WeakSoundModel::at(int row) const
{
    return row >= 0 && row < m_sounds.size() ? &m_sounds.at(row) : nullptr;
}

// A word outside this list gives an empty text, while TrendRole still hands out the word itself.
QString WeakSoundModel::trendText(const QString &trend)
{
    if (trend == QLatin1String("better")) {
        return QStringLiteral("比上周少了，继续保持");
    }
    if (trend == QLatin1String("worse")) {
        return QStringLiteral("比上周多了，需要加强");
    }
    if (trend == QLatin1String("steady")) {
        return QStringLiteral("和上周差不多");
    }
    if (trend == QLatin1String("new")) {
        return QStringLiteral("本周新发现");
    }
    if (trend == QLatin1String("idle")) {
        return QStringLiteral("近 7 天没有练习");
    }
    return QString();
}

// The list is flat: a valid parent is a row, and rows have no children.
int WeakSoundModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_sounds.size());
}

QVariant WeakSoundModel::data(const QModelIndex &index, int role) const
{
    const Sound *sound = index.isValid() ? at(index.row()) : nullptr;
    if (!sound) {
        return {};
    }
    switch (role) {
    case IssueRole:
        return sound->issue;
    case NameRole:
        return sound->name;
    case CountText:
        return QStringLiteral("出错 %1 次 · %2 次练习").arg(sound->count).arg(sound->practices);
    case TrendRole:
        return sound->trend;
    case TrendTextRole:
        return trendText(sound->trend);
    case ExampleRole:
        return sound->example;
    case TipRole:
        return sound->tip;
    case DrillIdRole:
        return sound->drillId;
    default:
        return {};
    }
}

QHash<int, QByteArray> WeakSoundModel::roleNames() const
{
    // QML delegates reach the roles by these names, so a new role needs an entry here as well as a
    // case in data.
    return {{IssueRole, "issue"},         {NameRole, "name"},       {CountText, "countText"},
            {TrendRole, "trend"},         {TrendTextRole, "trendText"}, {ExampleRole, "example"},
            {TipRole, "tip"},             {DrillIdRole, "drillId"}};
}
