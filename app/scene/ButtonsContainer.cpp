/*
 * Serves the fixed scene category buttons as list rows and keeps one highlighted name beside them.
 * Each row's highlighted role is computed by comparing its name with that one, so a switch changes
 * a single string and asks the view to read the role again.
 */
#include "ButtonsContainer.h"

ButtonsContainer::ButtonsContainer(QObject *parent)
    : QAbstractListModel(parent), m_buttons{{RecommendButton, QStringLiteral("推荐场景")},
                                            {ImageButton, QStringLiteral("图片场景")},
                                            {UserdefineButton, QStringLiteral("我的场景")}},
      m_highlighted(RecommendButton)
{
}

int ButtonsContainer::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_buttons.size());
}

QVariant ButtonsContainer::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Button &button = m_buttons.at(index.row());
    switch (role) {
    case NameRole:
        return button.name;
    case LabelRole:
        return button.label;
    case HighlightedRole:
        return button.name == m_highlighted;
    default:
        return {};
    }
}

QHash<int, QByteArray> ButtonsContainer::roleNames() const
{
    return {{NameRole, "name"}, {LabelRole, "label"}, {HighlightedRole, "highlighted"}};
}

void ButtonsContainer::updateButtonsState(const QString &name)
{
    if (m_highlighted == name) {
        return;
    }
    // A name that no button has is accepted too and leaves every row plain.
    m_highlighted = name;
    // The whole range is announced, which covers both the old and the new highlight without
    // looking up either row.
    emit dataChanged(index(0), index(int(m_buttons.size()) - 1), {HighlightedRole});
    emit highlightedChanged();
}
