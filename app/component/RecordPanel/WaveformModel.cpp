/*
 * Serves a fixed set of 32 bar rectangles to the view as list rows. setBars() overwrites them in
 * place and reports the changed range, so rows are never added or removed.
 */
#include "WaveformModel.h"

WaveformModel::WaveformModel(qreal fieldWidth, qreal fieldHeight, bool capped, QObject *parent)
    : QAbstractListModel(parent), m_fieldWidth(fieldWidth), m_fieldHeight(fieldHeight),
      m_capped(capped)
{
    // Empty rectangles give the model all its rows from the start; setBars() relies on that, as it
    // only changes existing rows.
    m_bars.fill(QRectF(), BarCount);
}

int WaveformModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_bars.size());
}

QVariant WaveformModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const QRectF &bar = m_bars.at(index.row());
    switch (role) {
    case BarXRole:
        return bar.x();
    case BarYRole:
        return bar.y();
    case BarWidthRole:
        return bar.width();
    case BarHeightRole:
        return bar.height();
    case CappedRole:
        return m_capped;
    case BarColorRole:
        return barColor();
    default:
        return {};
    }
}

QHash<int, QByteArray> WaveformModel::roleNames() const
{
    return {{BarXRole, "barX"},           {BarYRole, "barY"},     {BarWidthRole, "barWidth"},
            {BarHeightRole, "barHeight"}, {CappedRole, "capped"}, {BarColorRole, "barColor"}};
}

void WaveformModel::setBars(const QList<QRectF> &bars)
{
    // Surplus rectangles are ignored, and with a shorter list the remaining rows keep their old
    // bars.
    const qsizetype count = std::min(bars.size(), m_bars.size());
    int first = -1;
    int last = -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (m_bars.at(i) != bars.at(i)) {
            m_bars[i] = bars.at(i);
            if (first < 0) {
                first = int(i);
            }
            last = int(i);
        }
    }
    if (first >= 0) {
        // One signal spans the first to the last changed row: if rows 3 and 7 changed, 3 to 7 are
        // reported. The cap and colour roles are left out because they are constant.
        emit dataChanged(index(first), index(last),
                         {BarXRole, BarYRole, BarWidthRole, BarHeightRole});
    }
}
