#include "RecordContentItems.h"

#include "ReportItem.h"

#include <QJsonObject>

RecordContentItems::RecordContentItems(QObject *parent) : QAbstractListModel(parent) {}

int RecordContentItems::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant RecordContentItems::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != ItemRole) {
        return {};
    }
    return QVariant::fromValue<QObject *>(m_items.at(index.row()));
}

QHash<int, QByteArray> RecordContentItems::roleNames() const
{
    return {{ItemRole, "item"}};
}

ReportItem *RecordContentItems::itemAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

void RecordContentItems::updateContent(const QJsonArray &sentInfoList)
{
    beginResetModel();
    qDeleteAll(m_items);
    m_items.clear();
    for (const QJsonValue &entry : sentInfoList) {
        if (!entry.isObject()) {
            continue; // a stored report with a broken entry still shows the others
        }
        auto *item = new ReportItem(this);
        item->updateContent(entry.toObject());
        connect(item, &ReportItem::report_item_play, this,
                [this](const QString &resourceId, const QString &) {
                    emit user_item_play(resourceId);
                });
        m_items.append(item);
    }
    endResetModel();
    emit countChanged();
}
