/*
 * Keeps the photo groups and their rows in m_groups and flattens them into m_shown, the list that
 * the view reads through data. m_order holds group indexes in display order, so moving a group to
 * the top leaves m_groups as it was. Changes of structure or order end in rebuildShown, which
 * resets the model; changes of ticks end in updateTitles, which derives the title ticks again and
 * reports new data for the same rows. getSelectItems reads m_groups directly, so the display order
 * has no effect on the result.
 */
#include "ContentItems.h"

#include <QJsonArray>

ContentItems::ContentItems(QObject *parent) : QAbstractListModel(parent) {}

int ContentItems::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant ContentItems::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_shown.size()) {
        return {};
    }
    const Shown &shown = m_shown.at(index.row());
    const Group &group = m_groups.at(shown.group);
    switch (role) {
    case IsTitleRole:
        // A row of -1 marks the title line, so it must be tested before shown.row is used as an
        // index into group.rows.
        return shown.row < 0;
    case TitleRole:
        return group.title;
    case LabelRole:
        return shown.row < 0 ? group.title : group.rows.at(shown.row).styledLabel();
    case CheckedRole:
        return shown.row < 0 ? group.titleChecked : group.rows.at(shown.row).checked;
    default:
        return {};
    }
}

QHash<int, QByteArray> ContentItems::roleNames() const
{
    return {{IsTitleRole, "isTitle"},
            {TitleRole, "title"},
            {LabelRole, "label"},
            {CheckedRole, "checked"}};
}

int ContentItems::groupIndex(const QString &title) const
{
    for (int i = 0; i < m_groups.size(); ++i) {
        if (m_groups.at(i).title == title) {
            return i;
        }
    }
    return -1;
}

void ContentItems::addTitle(const QString &title)
{
    // Titles are the lookup key: groupIndex returns the first match, so a second group of the same
    // title could not be reached by addRow.
    if (groupIndex(title) >= 0) {
        return;
    }
    m_groups.append(Group{title, true, {}});
    // m_order and m_shown hold indexes into m_groups. They stay valid because groups are only
    // appended, or all removed together in clear.
    m_order.append(int(m_groups.size()) - 1);
    rebuildShown();
}

bool ContentItems::addRow(const QString &title, const QString &text, const QString &role)
{
    const int group = groupIndex(title);
    if (group < 0) {
        return false;
    }
    ContentItemView row;
    row.text = text;
    row.role = role;
    m_groups[group].rows.append(row);
    rebuildShown();
    return true;
}

void ContentItems::selectGroup(const QString &title, bool state)
{
    // With a single photo the only group itself bears this title, and both conditions then pick
    // the same rows.
    const bool all = title == AllTitle;
    for (Group &group : m_groups) {
        if (all || group.title == title) {
            for (ContentItemView &row : group.rows) {
                row.checked = state;
            }
        }
    }
    updateTitles();
}

void ContentItems::setRowChecked(int index, bool state)
{
    if (index < 0 || index >= m_shown.size()) {
        return;
    }
    const Shown &shown = m_shown.at(index);
    if (shown.row < 0) {
        // A tick on a title line is passed on to the rows of its group; the title's own tick then
        // follows from them in updateTitles.
        selectGroup(m_groups.at(shown.group).title, state);
        return;
    }
    m_groups[shown.group].rows[shown.row].checked = state;
    updateTitles();
}

// A title is ticked as soon as one of its rows is: rows off, on, off give a ticked title, and
// unticking the middle one unticks it. A group without rows ends up unticked.
void ContentItems::updateTitles()
{
    for (Group &group : m_groups) {
        group.titleChecked = false;
        for (const ContentItemView &row : std::as_const(group.rows)) {
            if (row.checked) {
                group.titleChecked = true;
                break;
            }
        }
    }
    // An empty list has no first or last index to report. Otherwise the whole list is reported,
    // since one tick can also change its title line or a whole group.
    if (!m_shown.isEmpty()) {
        emit dataChanged(index(0), index(int(m_shown.size()) - 1), {CheckedRole});
    }
}

bool ContentItems::isAnyChecked(const QString &title) const
{
    const int group = groupIndex(title);
    if (group < 0) {
        return false;
    }
    for (const ContentItemView &row : m_groups.at(group).rows) {
        if (row.checked) {
            return true;
        }
    }
    return false;
}

bool ContentItems::isTitleChecked(const QString &title) const
{
    const int group = groupIndex(title);
    return group >= 0 && m_groups.at(group).titleChecked;
}

void ContentItems::makeImageTop(const QString &title)
{
    const int group = groupIndex(title);
    if (title.isEmpty() || group < 0) {
        return;
    }
    // The order is built afresh from creation order, not from the last one shown. With three
    // groups, bringing up index 2 gives 2, 0, 1, and index 1 after that gives 1, 0, 2.
    m_order.clear();
    m_order.append(group);
    for (int i = 0; i < m_groups.size(); ++i) {
        if (i != group) {
            m_order.append(i);
        }
    }
    rebuildShown();
}

void ContentItems::clear()
{
    // The content type is not reset here; it stays until the next setContentType.
    m_groups.clear();
    m_order.clear();
    rebuildShown();
}

void ContentItems::rebuildShown()
{
    beginResetModel();
    const int before = int(m_shown.size());
    m_shown.clear();
    for (int group : std::as_const(m_order)) {
        // Each group gives its title line and then its rows: a group 0 with two rows becomes
        // (0,-1), (0,0), (0,1).
        m_shown.append(Shown{group, -1});
        for (int row = 0; row < m_groups.at(group).rows.size(); ++row) {
            m_shown.append(Shown{group, row});
        }
    }
    endResetModel();
    // A mere change of order resets the model but keeps the count, so countChanged is not raised
    // for it.
    if (before != m_shown.size()) {
        emit countChanged();
    }
}

QJsonObject ContentItems::getSelectItems() const
{
    QJsonArray items;
    for (const Group &group : m_groups) {
        for (const ContentItemView &row : group.rows) {
            if (row.checked) {
                items.append(QJsonObject{{QStringLiteral("role"), row.role},
                                         {QStringLiteral("en"), row.text},
                                         {QStringLiteral("cn"), QJsonValue::Null}});
            }
        }
    }
    return {{QStringLiteral("contentItems"), items}, {QStringLiteral("type"), m_contentType}};
}

QStringList ContentItems::titles() const
{
    QStringList titles;
    for (const Group &group : m_groups) {
        titles.append(group.title);
    }
    return titles;
}

QStringList ContentItems::shownOrder() const
{
    QStringList order;
    for (const Shown &shown : m_shown) {
        const Group &group = m_groups.at(shown.group);
        order.append(shown.row < 0 ? QLatin1Char('#') + group.title
                                   : group.rows.at(shown.row).text);
    }
    return order;
}
