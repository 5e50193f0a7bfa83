/*
 * Draws the flat shapes that pictures are built from. Each helper sets the pen and brush it needs
 * before it draws, directly or through another helper, so calls do not depend on what was drawn
 * before. None of them restores the painter, so the last pen and brush stay set for the caller.
 */
#include "Shapes.h"

#include <QPainterPath>
#include <QPolygonF>

namespace shapes {

void rect(QPainter &p, const QRectF &r, const QColor &c, qreal radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    if (radius > 0)
        p.drawRoundedRect(r, radius, radius);
    else
        p.drawRect(r);
}

void circle(QPainter &p, const QPointF &centre, qreal radius, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(centre, radius, radius);
}

void ellipse(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(r);
}

void polygon(QPainter &p, std::initializer_list<QPointF> points, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

void line(QPainter &p, const QPointF &a, const QPointF &b, const QColor &c, qreal width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(a, b);
}

void arc(QPainter &p, const QPointF &centre, qreal radius, qreal startDeg, qreal spanDeg,
         const QColor &c, qreal width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // QPainter counts arc angles in sixteenths of a degree: 90 degrees are passed as 1440.
    p.drawArc(box, int(startDeg * 16), int(spanDeg * 16));
}

void shadow(QPainter &p, const QPointF &centre, qreal width)
{
    // A width of 100 gives an ellipse 100 by 12, centred on the given point.
    ellipse(p, QRectF(centre.x() - width / 2, centre.y() - width * 0.06, width, width * 0.12),
            QColor(0, 0, 0, 38));
}

void cloud(QPainter &p, const QPointF &centre, qreal size, const QColor &c)
{
    QPainterPath path;
    path.addEllipse(centre + QPointF(-size * 0.45, 0), size * 0.35, size * 0.28);
    path.addEllipse(centre + QPointF(0, -size * 0.15), size * 0.42, size * 0.38);
    path.addEllipse(centre + QPointF(size * 0.45, 0.02 * size), size * 0.32, size * 0.26);
    // The bar closes the gaps between the puffs and gives a flat base: its bottom is 0.28 * size
    // below the centre, and no puff reaches lower.
    path.addRoundedRect(QRectF(centre.x() - size * 0.75, centre.y(), size * 1.5, size * 0.28),
                        size * 0.14, size * 0.14);
    // Has to be set before simplified(), which follows the fill rule: the default odd-even rule
    // would leave holes where two parts overlap.
    path.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path.simplified());
}

} // namespace shapes
