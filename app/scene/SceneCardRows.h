#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlEngine>

class SceneCard;
class SceneCardModel;

Q_MOC_INCLUDE("SceneCard.h")
Q_MOC_INCLUDE("SceneCardModel.h")

// The shown cards of a grid two to a row, for a list view that draws one
// row at a time. A row keeps its place when cards are added, removed or
// filtered: the rows whose cards moved report new cards, and only the rows
// beyond the new end go, so a view can hand its row views on to other rows
// instead of making new ones.
class SceneCardRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a scene list")

public:
    static constexpr int CardsPerRow = 2;

    enum Role
    {
        LeftRole = Qt::UserRole + 1,
        RightRole,
    };

    explicit SceneCardRows(SceneCardModel *cards);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The card at a place of a row (0 left, 1 right); null when there is none.
    SceneCard *cardAt(int row, int place) const;

private:
    // The shown cards from this one on may have changed.
    void follow(int firstCard);
    int rowsFor(int cardCount) const { return (cardCount + CardsPerRow - 1) / CardsPerRow; }

    QPointer<SceneCardModel> m_cards;
    int m_rows = 0;
};
