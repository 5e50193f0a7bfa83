/*
 * Presents the bubbles to a view as list rows, with one extra row at the end that has no bubble
 * behind it. Bubbles enter just before that row, and clearing moves them to a second list where
 * they outlive their rows until the next clear.
 */
#include "ConversationModel.h"

#include "ConversationItem.h"

ConversationModel::ConversationModel(QObject *parent) : QAbstractListModel(parent) {}

ConversationModel::~ConversationModel() = default;

int ConversationModel::rowCount(const QModelIndex &parent) const
{
    // Three bubbles give four rows, 0 to 3, and row 3 is the end panel; an empty list still has
    // one row. Bubbles have no child rows, hence 0 under a valid parent.
    return parent.isValid() ? 0 : static_cast<int>(m_items.size()) + 1;
}

QVariant ConversationModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    // The end panel's row equals m_items.size(), so at() must not be called for it; its item is
    // null.
    const bool isEndPanel = index.row() == m_items.size();
    ConversationItem *item = isEndPanel ? nullptr : m_items.at(index.row());
    switch (role) {
    case ItemRole:
        return QVariant::fromValue<QObject *>(item);
    case KindRole:
    case Qt::DisplayRole:
        return isEndPanel ? QString::fromLatin1(EndPanelName) : item->itemType();
    case VoiceIdRole:
        return isEndPanel ? QString() : item->voiceId();
    default:
        return {};
    }
}

QHash<int, QByteArray> ConversationModel::roleNames() const
{
    return {{ItemRole, "item"}, {KindRole, "kind"}, {VoiceIdRole, "voiceId"}};
}

void ConversationModel::appendItem(ConversationItem *item)
{
    if (!item) {
        return;
    }
    item->setParent(this);
    const int row = static_cast<int>(m_items.size());
    beginInsertRows(QModelIndex(), row, row);
    m_items.append(item);
    endInsertRows();
    emit countChanged();
}

void ConversationModel::clear()
{
    // Bubbles removed last time are surely no longer drawn by now.
    qDeleteAll(m_retired);
    m_retired.clear();
    if (m_items.isEmpty()) {
        return;
    }
    // The range stops at the last bubble, so the end panel's row survives.
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(m_items.size()) - 1);
    // The view lets go of their delegates in its own time; the bubbles stay
    // until the next clear so that no binding sees one vanish.
    m_retired = m_items;
    m_items.clear();
    endRemoveRows();
    emit countChanged();
}

int ConversationModel::updateCnTextFor(const QString &voiceId, const QString &text)
{
    int updated = 0;
    for (ConversationItem *item : std::as_const(m_items)) {
        if (item->voiceId() == voiceId) {
            item->updateCnText(text);
            ++updated;
        }
    }
    return updated;
}
