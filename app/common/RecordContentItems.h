#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QList>
#include <QQmlEngine>

class ReportItem;

// The rows of a practice report, one per sentence entry, in order.
class RecordContentItems : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a report screen")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles
    {
        ItemRole = Qt::UserRole + 1
    };

    explicit RecordContentItems(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Clears the rows, then one row per entry of "sentInfo".
    Q_INVOKABLE void updateContent(const QJsonArray &sentInfoList);
    ReportItem *itemAt(int row) const;

signals:
    void countChanged();
    // A row's play button, with the row's voice id.
    void user_item_play(const QString &resourceId);

private:
    QList<ReportItem *> m_items;
};
