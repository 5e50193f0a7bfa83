/*
 * Turns the crop frame from pixels into fractions of the dimmed area. updateSize() must give a
 * positive size before updateView() has any effect.
 */
#include "TrimImageColorRect.h"

TrimImageColorRect::TrimImageColorRect(QObject *parent) : QObject(parent) {}

void TrimImageColorRect::updateSize(const QSizeF &size)
{
    if (size == m_size) {
        return;
    }
    m_size = size;
    emit sizeChanged();
}

void TrimImageColorRect::updateView(const QPointF &position, const QSizeF &size)
{
    if (m_size.width() <= 0 || m_size.height() <= 0) {
        return;
    }
    // In a 400 x 800 area, a 320 x 640 frame at (40, 80) gives centre 0.5, 0.5 and size 0.8, 0.8.
    m_center = QPointF((position.x() + size.width() / 2) / m_size.width(),
                       (position.y() + size.height() / 2) / m_size.height());
    m_rectSize = QSizeF(size.width() / m_size.width(), size.height() / m_size.height());
    emit viewChanged();
}
