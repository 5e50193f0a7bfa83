/*
 * Serves the tab buttons to QML as a list whose rows are built once in the constructor. Afterwards
 * updateLook() is the one place that changes a row: it rewrites the image and label flags and
 * reports just the rows that differ, and data() then hands out the new values by role.
 */
#include "CommandBarButtonModel.h"

namespace {

QString iconPath(const char *name)
{
    return QStringLiteral("qrc:/Koutou/assets/tabbar/%1.svg").arg(QLatin1String(name));
}

} // namespace

CommandBarButtonModel::CommandBarButtonModel(QObject *parent) : QAbstractListModel(parent)
{
    const struct
    {
        const char *label;
        const char *icon;
    } tabs[] = {{"首页", "home"}, {"场景", "scene"}, {"课程", "course"}, {"我的", "mine"}};
    for (const auto &tab : tabs) {
        Button button;
        button.label = QString::fromUtf8(tab.label);
        button.normalImage = iconPath(tab.icon);
        // For "home" this gives qrc:/Koutou/assets/tabbar/home_focus.svg. The temporary byte array
        // lives until iconPath() has returned, and iconPath() copies the name into its result.
        button.focusedImage = iconPath((QByteArray(tab.icon) + "_focus").constData());
        button.image = button.normalImage;
        m_buttons.append(button);
    }
}

int CommandBarButtonModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: rows have no children, so a valid parent reports 0.
    return parent.isValid() ? 0 : static_cast<int>(m_buttons.size());
}

QVariant CommandBarButtonModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes, rows out of range and indexes with a parent, so at() below stays in
    // bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Button &button = m_buttons.at(index.row());
    switch (role) {
    case LabelRole:
    case Qt::DisplayRole:
        return button.label;
    case ImageRole:
        return button.image;
    case NormalImageRole:
        return button.normalImage;
    case FocusedImageRole:
        return button.focusedImage;
    case BoldLabelVisibleRole:
        return button.boldLabelVisible;
    case NormalLabelVisibleRole:
        return button.normalLabelVisible;
    case InitialFocusRole:
        return index.row() == 0; // the home button takes the focus at creation
    default:
        return {};
    }
}

QHash<int, QByteArray> CommandBarButtonModel::roleNames() const
{
    return {{LabelRole, "label"},
            {ImageRole, "image"},
            {NormalImageRole, "normalImage"},
            {FocusedImageRole, "focusedImage"},
            {BoldLabelVisibleRole, "boldLabelVisible"},
            {NormalLabelVisibleRole, "normalLabelVisible"},
            {InitialFocusRole, "initialFocus"}};
}

void CommandBarButtonModel::updateLook(int activeIndex)
{
    for (int row = 0; row < m_buttons.size(); ++row) {
        Button &button = m_buttons[row];
        const bool active = row == activeIndex;
        const QString image = active ? button.focusedImage : button.normalImage;
        // Moving from tab 0 to tab 2 changes rows 0 and 2, while rows 1 and 3 already match and
        // send no signal. An index outside the rows leaves every button in its normal look.
        if (button.image == image && button.boldLabelVisible == active &&
            button.normalLabelVisible == !active) {
            continue;
        }
        button.image = image;
        button.boldLabelVisible = active;
        button.normalLabelVisible = !active;
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed,
                         {ImageRole, BoldLabelVisibleRole, NormalLabelVisibleRole});
    }
}
