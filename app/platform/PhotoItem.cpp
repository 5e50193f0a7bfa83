#include "PhotoItem.h"

#include <QPainter>

PhotoItem::PhotoItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PhotoItem::setImage(const QImage &image)
{
    if (image.cacheKey() == m_image.cacheKey()) {
        return;
    }
    m_image = image;
    emit imageChanged();
    update();
}

void PhotoItem::paint(QPainter *painter)
{
    if (m_image.isNull()) {
        return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}
