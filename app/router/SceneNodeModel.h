#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

class SceneNode;

// The screens of the main window in the order they were created; the root
// view shows one delegate per row, each loading the screen's view with the
// screen as its controller. The model does not own the screens (the main
// window does); a screen that is destroyed leaves the model by itself.
class SceneNodeModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the main window")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role
    {
        NodeRole = Qt::UserRole + 1,
        NameRole,
        ViewUrlRole,
    };
    Q_ENUM(Role)

    explicit SceneNodeModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_nodes.size()); }
    const QList<SceneNode *> &nodes() const { return m_nodes; }
    // The first screen of that name, or nullptr.
    SceneNode *find(const QString &name) const;

    // Appends a screen as the last row; a screen already listed stays where it is.
    void append(SceneNode *node);
    // Takes a screen out of the list; false when it is not listed.
    bool remove(SceneNode *node);

signals:
    void countChanged();

private:
    void onNodeChanged(SceneNode *node);

    QList<SceneNode *> m_nodes;
};
