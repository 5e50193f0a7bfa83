/*
 * Keeps the crop frame and its four corner handles. Dragging the frame clamps its position to the
 * bounds and passes through updateRect(), which stores and announces it. resized() only calculates
 * a frame from its arguments, so the result takes effect once it is given to updateRect().
 */
#include "SelectPanel.h"

#include "CornerShip.h"

SelectPanel::SelectPanel(QObject *parent)
    : QObject(parent), m_leftTop(new CornerShip(2, this)), m_rightTop(new CornerShip(1, this)),
      m_leftBottom(new CornerShip(3, this)), m_rightBottom(new CornerShip(4, this))
{
}

void SelectPanel::updateRect(const QPointF &position, const QSizeF &size)
{
    const QRectF rect(position, size);
    if (rect != m_rect) {
        m_rect = rect;
        emit rectChanged();
    }
    // Raised even when the rectangle is unchanged, unlike rectChanged().
    emit select_panel_adjust(position, size);
}

void SelectPanel::updateMaxRect(const QSizeF &size)
{
    m_bounds = size;
}

void SelectPanel::press(const QPointF &point)
{
    m_pressPoint = point;
}

void SelectPanel::drag(const QPointF &point)
{
    // The press point stays fixed because the frame moves under the pointer: pressed at x 10 and
    // now at 15, the frame moves by 5.
    QPointF position = m_rect.topLeft() + (point - m_pressPoint);
    const QSizeF size = m_rect.size();
    if (position.x() < 0) {
        position.setX(0);
    } else if (position.x() + size.width() > m_bounds.width()) {
        position.setX(m_bounds.width() - size.width());
    }
    if (position.y() < 0) {
        position.setY(0);
    } else if (position.y() + size.height() > m_bounds.height()) {
        position.setY(m_bounds.height() - size.height());
    }
    updateRect(position, size);
}

QRectF SelectPanel::resized(const QRectF &frame, int quadrant, const QPointF &d, const QSizeF &area)
{
    double x = frame.x();
    double y = frame.y();
    double w = frame.width();
    double h = frame.height();
    const double dx = d.x();
    const double dy = d.y();
    switch (quadrant) {
    case 1: // top-right
        y += dy;
        w += dx;
        h -= dy;
        break;
    case 2: // top-left
        x += dx;
        y += dy;
        w -= dx;
        h -= dy;
        break;
    case 3: // bottom-left
        x += dx;
        w -= dx;
        h += dy;
        break;
    case 4: // bottom-right
        w += dx;
        h += dy;
        break;
    default:
        return frame;
    }
    // The minimum comes first, so in an area narrower than 120 the area's width wins.
    w = qMax(w, MinSize);
    h = qMax(h, MinSize);
    w = qMin(w, area.width());
    h = qMin(h, area.height());
    x = qMax(x, 0.0);
    y = qMax(y, 0.0);
    // Moves the frame without shrinking it: x 300 and width 150 in an area 400 wide give x 250.
    if (x + w > area.width()) {
        x = area.width() - w;
    }
    if (y + h > area.height()) {
        y = area.height() - h;
    }
    return {x, y, w, h};
}
