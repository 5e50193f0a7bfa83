#pragma once

#include <QSize>

class QPainter;

// Paints the robot partner: a round, friendly robot in the brand greens
// with a dark visor, glowing eyes and a smile, on a 1024 x 1024 canvas.
class RobotPainter
{
public:
    static constexpr QSize CanvasSize{1024, 1024};
    static void paint(QPainter &painter);
};
