/*
 * Keeps two lists of card pointers: the full one settles ownership and lookup by scene id, the
 * shown one settles the rows a view sees. Changes to the shown list sit between the begin and end
 * calls of QAbstractItemModel, whose signals also drive the two-to-a-row model built in the
 * constructor. Cards leave both lists before they are discarded, so views have been told first.
 * The count signal follows the row signals, so the row model has already caught up when it is
 * sent.
 */
#include "SceneCardModel.h"

#include "SceneCard.h"
#include "SceneCardRows.h"

#include <algorithm>

// The row model calls rowCount() while it is being built; m_shown is declared before m_rows, so it
// already exists and is empty.
SceneCardModel::SceneCardModel(QObject *parent)
    : QAbstractListModel(parent), m_rows(new SceneCardRows(this))
{
}

SceneCardModel::~SceneCardModel()
{
    qDeleteAll(m_cards);
}

int SceneCardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant SceneCardModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    SceneCard *card = m_shown.at(index.row());
    switch (role) {
    case CardRole:
        return QVariant::fromValue(card);
    case KindRole:
        return card->kind();
    default:
        return {};
    }
}

QHash<int, QByteArray> SceneCardModel::roleNames() const
{
    return {{CardRole, "card"}, {KindRole, "kind"}};
}

SceneCard *SceneCardModel::shownAt(int row) const
{
    return row >= 0 && row < m_shown.size() ? m_shown.at(row) : nullptr;
}

void SceneCardModel::append(SceneCard *card)
{
    // The search covers hidden cards too, so appending a filtered-out card again does not bring it
    // back.
    if (!card || m_cards.contains(card)) {
        return;
    }
    card->setParent(this);
    m_cards.append(card);
    const int row = int(m_shown.size());
    beginInsertRows(QModelIndex(), row, row);
    m_shown.append(card);
    endInsertRows();
    emit countChanged();
}

bool SceneCardModel::removeScene(const QString &scId)
{
    for (SceneCard *card : std::as_const(m_cards)) {
        if (card->scId() == scId) {
            const int row = int(m_shown.indexOf(card));
            // A card hidden by the filter has no row (indexOf gives -1) and goes without row or
            // count signals.
            if (row >= 0) {
                beginRemoveRows(QModelIndex(), row, row);
                m_shown.removeAt(row);
                endRemoveRows();
                emit countChanged();
            }
            m_cards.removeOne(card);
            discard(card);
            return true;
        }
    }
    return false;
}

void SceneCardModel::clear()
{
    if (m_cards.isEmpty()) {
        return;
    }
    beginResetModel();
    const QList<SceneCard *> cards = m_cards;
    m_cards.clear();
    m_shown.clear();
    endResetModel();
    for (SceneCard *card : cards) {
        discard(card);
    }
    emit countChanged();
}

void SceneCardModel::replaceAll(const QList<SceneCard *> &cards)
{
    const QList<SceneCard *> before = m_cards;
    const qsizetype shownBefore = m_shown.size();
    for (SceneCard *card : cards) {
        card->setParent(this);
    }
    // Dropping only the tail rows works when nothing is hidden and the new list is the head of the
    // old one: A B C D to A B removes rows 2 to 3, the same list again signals nothing, and B A
    // takes the reset.
    const bool keptHead = m_shown == m_cards && cards.size() <= m_cards.size() &&
                          std::equal(cards.begin(), cards.end(), m_cards.begin());
    if (keptHead) {
        if (cards.size() < m_shown.size()) {
            beginRemoveRows(QModelIndex(), int(cards.size()), int(m_shown.size()) - 1);
            m_cards = cards;
            m_shown = cards;
            endRemoveRows();
        }
    } else {
        beginResetModel();
        m_cards = cards;
        m_shown = cards;
        endResetModel();
    }
    for (SceneCard *card : before) {
        if (!cards.contains(card)) {
            discard(card);
        }
    }
    if (m_shown.size() != shownBefore) {
        emit countChanged();
    }
}

void SceneCardModel::showOnlyPictures()
{
    QList<SceneCard *> shown;
    for (SceneCard *card : std::as_const(m_cards)) {
        if (card->type() != QLatin1String("TEXT")) {
            shown.append(card);
        }
    }
    if (shown == m_shown) {
        return;
    }
    beginResetModel();
    m_shown = shown;
    endResetModel();
    emit countChanged();
}

void SceneCardModel::discard(SceneCard *card)
{
    // Its requests stop now, so no reply reaches it; the object itself goes
    // once the view has let go of it (a card may be discarded from its own signal).
    card->abandon();
    card->disconnect();
    // Without a parent the card is not destroyed along with the model ahead of its deferred
    // deletion.
    card->setParent(nullptr);
    card->deleteLater();
}
