#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>

class QPainter;

// Paints the teacher: a young woman with a dark bob and side-swept fringe,
// a white blouse under the brand-green cardigan, in flat shapes with soft
// shading. The canvas is 720 x 720 design units; the eyes and the mouth
// are separate layers drawn in their boxes over the face.
class TeacherPainter
{
public:
    static constexpr QSize CanvasSize{720, 720};
    // Where the layers sit on the canvas.
    static constexpr QRectF EyesBox{248, 262, 224, 96};
    static constexpr QRectF MouthBox{280, 372, 160, 84};
    // Mouth centre and eye centres on the canvas.
    static constexpr QPointF MouthCentre{360, 410};
    static constexpr QPointF LeftEye{309, 316};
    static constexpr QPointF RightEye{411, 316};

    // Everything but the eyes and the mouth.
    static void paintBody(QPainter &painter);
    // Both eyes; openness 1 = open, 0 = closed (a soft arc).
    static void paintEyes(QPainter &painter, double openness);
};
