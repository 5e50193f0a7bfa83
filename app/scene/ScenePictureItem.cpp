/*
 * Paints one card's picture into a Qt Quick item. The setters and the card's pictureChanged signal
 * only call update(); paint() later asks the card for a picture at the item's current size in
 * whole pixels.
 */
#include "ScenePictureItem.h"

#include "SceneCard.h"

#include <QPainter>
#include <QPainterPath>

ScenePictureItem::ScenePictureItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setOpaquePainting(false);
}

void ScenePictureItem::setCard(SceneCard *card)
{
    if (m_card == card) {
        return;
    }
    // Without this the card being replaced would go on causing repaints here.
    disconnect(m_pictureConnection);
    m_card = card;
    if (card) {
        m_pictureConnection = connect(card, &SceneCard::pictureChanged, this, [this] { update(); });
    }
    emit cardChanged();
    update();
}

void ScenePictureItem::setRadius(double radius)
{
    if (qFuzzyCompare(m_radius, radius)) {
        return;
    }
    m_radius = radius;
    emit radiusChanged();
    update();
}

void ScenePictureItem::paint(QPainter *painter)
{
    if (!m_card || !m_card->hasPicture()) {
        return;
    }
    const QSize size(qRound(width()), qRound(height()));
    const QImage picture = m_card->picture(size);
    if (!picture.isNull()) {
        if (m_radius > 0) {
            QPainterPath clip;
            // The two shapes overlap; the default odd-even rule would leave a hole there.
            clip.setFillRule(Qt::WindingFill);
            clip.addRoundedRect(QRectF(0, 0, width(), height()), m_radius, m_radius);
            // Squares off the bottom: the lower half covers the two rounded corners there.
            clip.addRect(QRectF(0, height() / 2, width(), height() / 2));
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setClipPath(clip.simplified());
        }
        painter->drawImage(QRectF(0, 0, width(), height()), picture);
    }
}
