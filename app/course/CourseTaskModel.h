#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QString>

// The four tasks of a course, in screen order: words, sentences, grammar
// (dialogB) and dialog (dialogA), each with its study state (0 pending,
// 1 studying, 2 finished).
class CourseTaskModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the course task screen")

public:
    enum Roles
    {
        KeyRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        StateRole,
    };

    struct Task
    {
        // The state key in "states", the task sent to the server and the
        // type in the course scene id.
        QString key;
        // The content list the practice lines come from.
        QString contentKey;
        // Practised on the dialog screen (else the read-after screen).
        bool dialog = false;
        QString title;
        QString subtitle;
        int state = 0;
    };

    explicit CourseTaskModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const Task &task(int row) const { return m_tasks.at(row); }
    // Values outside 0 to 2 change nothing.
    void setState(int row, int state);

private:
    QList<Task> m_tasks;
};
