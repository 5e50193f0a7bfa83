#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

class CourseItem;
Q_MOC_INCLUDE("CourseItem.h")

// The course cards of the course home, in the order of the server's reply.
// The model owns its cards.
class CourseItemModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the course home")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles
    {
        CardRole = Qt::UserRole + 1,
    };

    explicit CourseItemModel(QObject *parent = nullptr);
    ~CourseItemModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every card (the model takes them over).
    void reset(const QList<CourseItem *> &cards);
    CourseItem *itemAt(int row) const;
    const QList<CourseItem *> &cards() const { return m_cards; }

signals:
    void countChanged();

private:
    QList<CourseItem *> m_cards;
};
