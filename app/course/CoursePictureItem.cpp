/*
 * Paints a CourseImage and repaints whenever its picture changes. The image is held by a QPointer,
 * so one destroyed elsewhere simply draws nothing.
 */
#include "CoursePictureItem.h"

#include "CourseImage.h"

#include <QPainter>

CoursePictureItem::CoursePictureItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setOpaquePainting(false);
}

void CoursePictureItem::setImage(CourseImage *image)
{
    if (m_image == image) {
        return;
    }
    // Otherwise the former image would go on triggering repaints of this item.
    disconnect(m_connection);
    m_image = image;
    if (image) {
        m_connection = connect(image, &CourseImage::sourceChanged, this, [this] { update(); });
        image->request();
    }
    emit imageChanged();
    update();
}

void CoursePictureItem::paint(QPainter *painter)
{
    if (!m_image || !m_image->isLoaded()) {
        return;
    }
    const QImage picture = m_image->picture(QSize(qRound(width()), qRound(height())));
    if (!picture.isNull()) {
        painter->drawImage(QRectF(0, 0, width(), height()), picture);
    }
}
