/*
 * Serves a fixed list of four tasks to QML as a flat model. The constructor builds the rows, and
 * afterwards setState is what changes them, one state at a time.
 */
#include "CourseTaskModel.h"

CourseTaskModel::CourseTaskModel(QObject *parent) : QAbstractListModel(parent)
{
    // The values follow the member order of Task, so reordering its members would mix up keys and
    // texts.
    m_tasks = {
        {QStringLiteral("words"), QStringLiteral("words"), false, QStringLiteral("单词学习"),
         QStringLiteral("跟读本课单词"), 0},
        {QStringLiteral("sentence"), QStringLiteral("sentences"), false, QStringLiteral("句子学习"),
         QStringLiteral("跟读本课句子"), 0},
        {QStringLiteral("dialogB"), QStringLiteral("dialogB"), true, QStringLiteral("语法练习"),
         QStringLiteral("在对话中练习语法"), 0},
        {QStringLiteral("dialogA"), QStringLiteral("dialogA"), true, QStringLiteral("情景对话"),
         QStringLiteral("和AI老师完成对话"), 0},
    };
}

int CourseTaskModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_tasks.size());
}

QVariant CourseTaskModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Task &task = m_tasks.at(index.row());
    switch (role) {
    case KeyRole:
        return task.key;
    case TitleRole:
        return task.title;
    case SubtitleRole:
        return task.subtitle;
    case StateRole:
        return task.state;
    default:
        return {};
    }
}

QHash<int, QByteArray> CourseTaskModel::roleNames() const
{
    return {
        {KeyRole, "key"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {StateRole, "state"}};
}

void CourseTaskModel::setState(int row, int state)
{
    // Callers pass -1 for an unknown state and rely on it being dropped here. An equal state
    // returns too, so views get no needless dataChanged.
    if (row < 0 || row >= m_tasks.size() || state < 0 || state > 2 ||
        m_tasks.at(row).state == state) {
        return;
    }
    m_tasks[row].state = state;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {StateRole});
}
