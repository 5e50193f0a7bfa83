#pragma once

#include "MouthShape.h"

#include <QPointF>

class QPainter;

// Paints a mouth shape around a centre: the opening with teeth and tongue,
// the upper and the lower lip, in the teacher's flat style.
class MouthPainter
{
public:
    static void paint(QPainter &painter, const QPointF &centre, const MouthShape &shape);
};
