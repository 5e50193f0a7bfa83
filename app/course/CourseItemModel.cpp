/*
 * Serves the cards to views as a flat list with a single role, and owns them through QObject
 * parentage.
 */
#include "CourseItemModel.h"

#include "CourseItem.h"

CourseItemModel::CourseItemModel(QObject *parent) : QAbstractListModel(parent) {}

CourseItemModel::~CourseItemModel() = default;

int CourseItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_cards.size());
}

QVariant CourseItemModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != CardRole) {
        return {};
    }
    return QVariant::fromValue(m_cards.at(index.row()));
}

QHash<int, QByteArray> CourseItemModel::roleNames() const
{
    return {{CardRole, "card"}};
}

// Old cards are released only after the reset has ended, and through deleteLater(), so views can
// let go of them first. The new list must not reuse a card of the old one, as it would be deleted
// too.
void CourseItemModel::reset(const QList<CourseItem *> &cards)
{
    beginResetModel();
    const QList<CourseItem *> old = m_cards;
    m_cards = cards;
    for (CourseItem *card : m_cards) {
        card->setParent(this);
    }
    endResetModel();
    for (CourseItem *card : old) {
        card->deleteLater();
    }
    emit countChanged();
}

CourseItem *CourseItemModel::itemAt(int row) const
{
    return row >= 0 && row < m_cards.size() ? m_cards.at(row) : nullptr;
}
