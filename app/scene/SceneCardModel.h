#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

class SceneCard;
class SceneCardRows;

Q_MOC_INCLUDE("SceneCard.h")
Q_MOC_INCLUDE("SceneCardRows.h")

// The cards of a scene grid, in order. The model owns them; a card left out
// by the picture filter stays in the grid's list but is not shown.
class SceneCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a scene list")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // The shown cards two to a row, as the grid draws them.
    Q_PROPERTY(SceneCardRows *rows READ rows CONSTANT)

public:
    enum Role
    {
        CardRole = Qt::UserRole + 1,
        KindRole,
    };

    explicit SceneCardModel(QObject *parent = nullptr);
    ~SceneCardModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Every card of the grid, shown or not.
    int cardCount() const { return int(m_cards.size()); }
    QList<SceneCard *> cards() const { return m_cards; }
    // The cards shown, in order.
    SceneCard *shownAt(int row) const;
    SceneCardRows *rows() const { return m_rows; }

    // Takes the card and shows it at the end.
    void append(SceneCard *card);
    // Discards the first card of that scene id; false when there is none.
    bool removeScene(const QString &scId);
    // Discards every card.
    void clear();
    // These cards in this order (cards shown now among them stay, the rest
    // are discarded), all shown. A list that only lost cards at its end
    // reports just those rows.
    void replaceAll(const QList<SceneCard *> &cards);
    // Shows only the cards whose type is not "TEXT"; later cards are all shown.
    void showOnlyPictures();

signals:
    void countChanged();

private:
    void discard(SceneCard *card);

    QList<SceneCard *> m_cards;
    QList<SceneCard *> m_shown;
    SceneCardRows *m_rows;
};
