#pragma once

#include <QPointer>
#include <QQuickPaintedItem>

class SceneCard;

Q_MOC_INCLUDE("SceneCard.h")

// Draws a scene card's picture over the whole item, cropped to it; draws
// nothing while the card has none (the view's placeholder art shows then).
class ScenePictureItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SceneCard *card READ card WRITE setCard NOTIFY cardChanged)
    // Rounds the two top corners (the card's own corners).
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit ScenePictureItem(QQuickItem *parent = nullptr);

    SceneCard *card() const { return m_card; }
    void setCard(SceneCard *card);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    void paint(QPainter *painter) override;

signals:
    void cardChanged();
    void radiusChanged();

private:
    QPointer<SceneCard> m_card;
    QMetaObject::Connection m_pictureConnection;
    double m_radius = 0;
};
