/*
 * Paints the held image over the item's whole area, either stretched or cut to the item's
 * proportions. Setters that change something signal it and ask for a repaint.
 */
#include "PhotoItem.h"

#include <QPainter>

PhotoItem::PhotoItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PhotoItem::setImage(const QImage &image)
{
    // Copies sharing the same pixels have the same key, so this costs no pixel comparison; a
    // separately decoded equal photo counts as new.
    if (image.cacheKey() == m_image.cacheKey()) {
        return;
    }
    m_image = image;
    emit imageChanged();
    update();
}

void PhotoItem::setCropToFill(bool crop)
{
    if (m_cropToFill == crop) {
        return;
    }
    m_cropToFill = crop;
    emit cropToFillChanged();
    update();
}

void PhotoItem::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF source(m_image.rect());
    if (m_cropToFill) {
        // The largest part of the photo with the item's aspect ratio, centred.
        const double itemRatio = width() / height();
        const double photoRatio = source.width() / source.height();
        // A 4000 x 3000 photo in a square item keeps a 3000 wide part starting at x = 500.
        if (photoRatio > itemRatio) {
            const double w = source.height() * itemRatio;
            source = QRectF((source.width() - w) / 2, 0, w, source.height());
        } else {
            const double h = source.width() / itemRatio;
            source = QRectF(0, (source.height() - h) / 2, source.width(), h);
        }
    }
    painter->drawImage(QRectF(0, 0, width(), height()), m_image, source);
}
