#include "SettingButtonModel.h"

SettingButtonModel::SettingButtonModel(const QStringList &texts, QObject *parent)
    : QAbstractListModel(parent), m_texts(texts)
{
}

int SettingButtonModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_texts.size());
}

QVariant SettingButtonModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    switch (role) {
    case TextRole:
        return m_texts.at(index.row());
    case HighlightedRole:
        return isHighlighted(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> SettingButtonModel::roleNames() const
{
    return {{TextRole, "text"}, {HighlightedRole, "highlighted"}};
}

bool SettingButtonModel::isHighlighted(int row) const
{
    return row >= 0 && row < m_texts.size() && m_texts.at(row) == m_selected;
}

void SettingButtonModel::setSelected(const QString &text)
{
    if (m_selected == text) {
        return;
    }
    m_selected = text;
    if (!m_texts.isEmpty()) {
        emit dataChanged(index(0), index(static_cast<int>(m_texts.size()) - 1), {HighlightedRole});
    }
}
