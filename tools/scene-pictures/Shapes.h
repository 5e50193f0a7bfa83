#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>

// Filled primitives without outlines: the flat look of every picture.
namespace shapes {

void rect(QPainter &p, const QRectF &r, const QColor &c, qreal radius = 0);
void circle(QPainter &p, const QPointF &centre, qreal radius, const QColor &c);
void ellipse(QPainter &p, const QRectF &r, const QColor &c);
void polygon(QPainter &p, std::initializer_list<QPointF> points, const QColor &c);
// A stroke of the given width with round caps.
void line(QPainter &p, const QPointF &a, const QPointF &b, const QColor &c, qreal width);
// An arc of a circle, angles in degrees counter-clockwise from 3 o'clock.
void arc(QPainter &p, const QPointF &centre, qreal radius, qreal startDeg, qreal spanDeg,
         const QColor &c, qreal width);
// A soft shadow under an object standing on the ground.
void shadow(QPainter &p, const QPointF &centre, qreal width);
// A fluffy cloud made of circles.
void cloud(QPainter &p, const QPointF &centre, qreal size, const QColor &c);

} // namespace shapes
