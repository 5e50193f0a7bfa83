/*
 * Lists the main window's screens as rows for the root view, without owning them. append() ties
 * each row to its screen's signals: a changed name or view refreshes the row, and destruction
 * takes it out through remove(), which also cuts those connections. A screen is listed at most
 * once, so its row can be found by pointer.
 */
#include "SceneNodeModel.h"

#include "SceneNode.h"

SceneNodeModel::SceneNodeModel(QObject *parent) : QAbstractListModel(parent) {}

int SceneNodeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant SceneNodeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    SceneNode *node = m_nodes.at(index.row());
    switch (role) {
    case NodeRole:
        return QVariant::fromValue(node);
    case NameRole:
    case Qt::DisplayRole:
        return node->name();
    case ViewUrlRole:
        return node->viewUrl();
    default:
        return {};
    }
}

QHash<int, QByteArray> SceneNodeModel::roleNames() const
{
    return {{NodeRole, "node"}, {NameRole, "name"}, {ViewUrlRole, "viewUrl"}};
}

SceneNode *SceneNodeModel::find(const QString &name) const
{
    for (SceneNode *node : m_nodes) {
        if (node->name() == name) {
            return node;
        }
    }
    return nullptr;
}

void SceneNodeModel::append(SceneNode *node)
{
    if (!node || m_nodes.contains(node)) {
        return;
    }
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    m_nodes.append(node);
    endInsertRows();
    connect(node, &SceneNode::nameChanged, this, [this, node] { onNodeChanged(node); });
    connect(node, &SceneNode::viewUrlChanged, this, [this, node] { onNodeChanged(node); });
    // When destroyed fires, the SceneNode part is already gone, so remove() may compare the
    // pointer but must not call the screen's own members.
    connect(node, &QObject::destroyed, this, [this, node] { remove(node); });
    emit countChanged();
}

bool SceneNodeModel::remove(SceneNode *node)
{
    const qsizetype row = m_nodes.indexOf(node);
    if (row < 0) {
        return false;
    }
    beginRemoveRows(QModelIndex(), int(row), int(row));
    m_nodes.removeAt(row);
    endRemoveRows();
    disconnect(node, nullptr, this, nullptr);
    emit countChanged();
    return true;
}

void SceneNodeModel::onNodeChanged(SceneNode *node)
{
    // The row is looked up at each signal rather than captured in append(), because removals shift
    // later rows: with three screens, removing row 0 turns row 2 into row 1.
    const qsizetype row = m_nodes.indexOf(node);
    if (row >= 0) {
        const QModelIndex changed = index(int(row));
        emit dataChanged(changed, changed, {NameRole, ViewUrlRole, Qt::DisplayRole});
    }
}
