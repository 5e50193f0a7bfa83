#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QQmlEngine>

class ConversationItem;

// The conversation list of a practice screen: its bubbles, oldest first,
// followed by the fixed end panel ("EndPanel"), which always stays last and
// is never a bubble.
class ConversationModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a practice screen")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles
    {
        ItemRole = Qt::UserRole + 1,
        KindRole,
        VoiceIdRole
    };

    static constexpr const char *EndPanelName = "EndPanel";

    explicit ConversationModel(QObject *parent = nullptr);
    ~ConversationModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Appends a bubble before the end panel; the model takes it over.
    void appendItem(ConversationItem *item);
    // Removes every bubble (deleted at the next clear or with the model);
    // the end panel stays.
    void clear();

    QList<ConversationItem *> items() const { return m_items; }
    int itemCount() const { return static_cast<int>(m_items.size()); }
    // The newest bubble (the child just before the end panel), or nullptr.
    ConversationItem *lastItem() const { return m_items.isEmpty() ? nullptr : m_items.last(); }
    // Every bubble of a kind, in list order.
    template<class T> QList<T *> itemsOf() const
    {
        QList<T *> found;
        for (ConversationItem *item : m_items) {
            if (auto *typed = qobject_cast<T *>(item)) {
                found.append(typed);
            }
        }
        return found;
    }
    // Gives the text to every bubble whose voice id equals voiceId; returns how many.
    int updateCnTextFor(const QString &voiceId, const QString &text);

    // Asks the view to scroll to the newest item once the list has its new
    // size (one displayed frame later).
    void requestScrollToEnd() { emit scrollToEndRequested(); }

signals:
    void countChanged();
    void scrollToEndRequested();

private:
    QList<ConversationItem *> m_items;
    QList<ConversationItem *> m_retired;
};
