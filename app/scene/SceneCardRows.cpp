/*
 * Stores no cards of its own, only a row count; each lookup turns row and place into an index
 * among the model's shown cards. The card model's signals arrive after its list has changed, so
 * the new count can be read from it directly. Even a reset of the cards becomes row removals, data
 * changes and insertions here, which is what keeps the rows in place.
 */
#include "SceneCardRows.h"

#include "SceneCard.h"
#include "SceneCardModel.h"

#include <algorithm>

SceneCardRows::SceneCardRows(SceneCardModel *cards) : QAbstractListModel(cards), m_cards(cards)
{
    m_rows = rowsFor(cards->rowCount());
    connect(cards, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int) { follow(first); });
    connect(cards, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int) { follow(first); });
    connect(cards, &QAbstractItemModel::rowsMoved, this, [this] { follow(0); });
    connect(cards, &QAbstractItemModel::modelReset, this, [this] { follow(0); });
    connect(cards, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                const int first = topLeft.row() / CardsPerRow;
                const int last = std::min(bottomRight.row() / CardsPerRow, m_rows - 1);
                if (first <= last) {
                    emit dataChanged(index(first), index(last), {LeftRole, RightRole});
                }
            });
}

int SceneCardRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant SceneCardRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    switch (role) {
    case LeftRole:
        return QVariant::fromValue(cardAt(index.row(), 0));
    case RightRole:
        return QVariant::fromValue(cardAt(index.row(), 1));
    default:
        return {};
    }
}

QHash<int, QByteArray> SceneCardRows::roleNames() const
{
    return {{LeftRole, "leftCard"}, {RightRole, "rightCard"}};
}

SceneCard *SceneCardRows::cardAt(int row, int place) const
{
    if (!m_cards || row < 0 || row >= m_rows || place < 0 || place >= CardsPerRow) {
        return nullptr;
    }
    // With 5 cards, row 2 right asks for card 5, which shownAt() answers with null: the empty half
    // of an odd last row.
    return m_cards->shownAt(row * CardsPerRow + place);
}

// Shrinks first, then reports changed rows, then grows, so that m_rows covers every index
// reported. Removing card 1 of 5 drops row 2 and refreshes rows 0 to 1. Appending a sixth card
// refreshes row 2 alone; a seventh gives first 3 and last 2, so only row 3 is inserted.
void SceneCardRows::follow(int firstCard)
{
    const int oldRows = m_rows;
    const int newRows = m_cards ? rowsFor(m_cards->rowCount()) : 0;
    if (newRows < oldRows) {
        beginRemoveRows(QModelIndex(), newRows, oldRows - 1);
        m_rows = newRows;
        endRemoveRows();
    }
    // The rows that stay from the first changed card on show other cards now.
    const int first = std::max(0, firstCard) / CardsPerRow;
    const int last = std::min(oldRows, newRows) - 1;
    if (first <= last) {
        emit dataChanged(index(first), index(last), {LeftRole, RightRole});
    }
    if (newRows > oldRows) {
        beginInsertRows(QModelIndex(), oldRows, newRows - 1);
        m_rows = newRows;
        endInsertRows();
    }
}
