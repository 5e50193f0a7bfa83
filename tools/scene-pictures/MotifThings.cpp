/*
 * Paints everyday objects, one function per motif, from the caller's palette plus a few fixed
 * colours for fruit, hearts and coffee. Shapes are laid down back to front at fixed coordinates,
 * and many joints rely on that: a later shape overlaps an earlier one to hide a seam, a rounded
 * corner or the part that should be inside something. Where a path is used, pen and brush are set
 * on the painter first and stay set afterwards.
 */
#include "MotifDrawings.h"
#include "Shapes.h"

#include <QPainterPath>

using namespace shapes;

namespace drawings {

void restaurant(QPainter &p, const Palette &c)
{
    // a table top, a plate with a meal, fork and knife
    ellipse(p, {-10, 170, 260, 80}, c.accent.darker(108));
    ellipse(p, {40, 150, 160, 76}, c.paper.darker(106));
    ellipse(p, {56, 158, 128, 58}, c.paper);
    ellipse(p, {76, 166, 60, 36}, c.accent2);
    circle(p, {146, 184}, 15, c.groundDark.darker(110));
    circle(p, {124, 170}, 11, c.ground.darker(130));
    circle(p, {100, 198}, 7, c.accent.lighter(120));
    // fork
    rect(p, {14, 120, 8, 100}, c.detail, 4);
    // The tines run down to y 126 and the handle starts at 120, so the overlap joins them.
    for (int i = 0; i < 3; ++i)
        rect(p, {8.0 + i * 7, 96, 5, 30}, c.detail, 2);
    // knife
    rect(p, {218, 150, 9, 72}, c.detail, 4);
    QPainterPath blade;
    blade.moveTo(218, 152);
    blade.lineTo(218, 92);
    // Bows out to the right for the cutting edge while the back stays straight at x 218; the blade
    // ends 2 units inside the handle.
    blade.cubicTo(236, 104, 236, 136, 227, 152);
    blade.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c.paper.darker(115));
    p.drawPath(blade);
    // steam
    for (int i = 0; i < 3; ++i)
        arc(p, {98.0 + i * 22, 130}, 10, 90, 180, c.paper, 4);
}

void fruit(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 230);
    // a bowl with an apple, an orange, a banana and grapes
    const QColor red(226, 78, 72), orange(246, 160, 56), yellow(248, 214, 84), grape(140, 92, 170);
    // Fills two rows of three using integer division, growing slightly lighter from 100 to 120
    // percent. The seventh grape sits below, midway between the first two columns.
    for (int i = 0; i < 6; ++i)
        circle(p, {160.0 + (i % 3) * 14, 152.0 + (i / 3) * 14}, 10, grape.lighter(100 + i * 4));
    circle(p, {167, 180}, 10, grape);
    circle(p, {84, 156}, 34, red);
    ellipse(p, {84, 112, 22, 12}, c.groundDark.darker(120));
    rect(p, {82, 114, 5, 14}, c.detail, 2);
    circle(p, {132, 168}, 30, orange);
    circle(p, {140, 158}, 4, orange.lighter(125));
    QPainterPath banana;
    banana.moveTo(40, 150);
    // The middle sags to about y 198, behind the bowl painted later, so just the two ends show
    // above the rim.
    banana.cubicTo(60, 210, 160, 214, 206, 160);
    banana.cubicTo(170, 196, 80, 196, 52, 144);
    banana.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(yellow);
    p.drawPath(banana);
    QPainterPath bowl;
    bowl.moveTo(14, 176);
    bowl.lineTo(226, 176);
    bowl.cubicTo(220, 224, 170, 240, 120, 240);
    bowl.cubicTo(70, 240, 20, 224, 14, 176);
    // Changes the brush alone: the bowl still depends on the NoPen set for the banana.
    p.setBrush(c.accent);
    p.drawPath(bowl);
    // The rim covers the straight top edge of the bowl at y 176.
    rect(p, {14, 172, 212, 10}, c.accent.darker(110), 5);
}

void health(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // a first-aid case, a heart and a capsule
    rect(p, {84, 60, 72, 30}, c.detail, 12);
    // The opening in the handle is painted in the sky colour, not cut out, so it matches what lies
    // behind only where that is c.sky.
    rect(p, {96, 70, 48, 20}, c.sky, 6);
    rect(p, {30, 86, 180, 154}, c.paper, 16);
    rect(p, {30, 86, 180, 24}, c.paper.darker(108), 16);
    rect(p, {102, 128, 36, 90}, c.accent, 6);
    // Both bars measure 90 by 36 and share the centre (120, 173), which gives an even cross.
    rect(p, {75, 155, 90, 36}, c.accent, 6);
    p.save();
    p.translate(214, 200);
    p.rotate(-35);
    rect(p, {-36, -14, 36, 28}, c.accent2, 14);
    rect(p, {-4, -14, 40, 28}, c.paper.darker(104), 14);
    // A square strip over the rounded inner end of the pale half, so the two halves meet in a
    // straight line at x -6.
    rect(p, {-6, -14, 12, 28}, c.paper.darker(104));
    p.restore();
    QPainterPath heart;
    heart.moveTo(26, 70);
    heart.cubicTo(0, 52, -6, 26, 12, 22);
    heart.cubicTo(20, 20, 26, 28, 26, 32);
    heart.cubicTo(26, 28, 32, 20, 40, 22);
    heart.cubicTo(58, 26, 52, 52, 26, 70);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 86, 96));
    p.drawPath(heart);
}

void shopping(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 230);
    // two shopping bags and a shirt
    arc(p, {78, 96}, 26, 0, 180, c.detail, 6);
    polygon(p, {{30, 96}, {126, 96}, {136, 240}, {20, 240}}, c.accent);
    rect(p, {54, 150, 48, 8}, c.paper, 4);
    // Centre x 166 is the middle of the bag's top edge, 130 to 202, and the half circle rises from
    // that edge.
    arc(p, {166, 136}, 20, 0, 180, c.detail, 6);
    polygon(p, {{130, 136}, {202, 136}, {212, 240}, {120, 240}}, c.accent2);
    circle(p, {166, 186}, 12, c.paper);
    // a T-shirt peeking out
    polygon(p,
            {{150, 60},
             {170, 50},
             {190, 50},
             {210, 60},
             {222, 84},
             {206, 92},
             {202, 84},
             {202, 130},
             {158, 130},
             {158, 84},
             {154, 92},
             {138, 84}},
            c.paper);
    // Sweeps through the bottom of the circle; radius 10 matches the neck opening from x 170 to
    // 190.
    arc(p, {180, 50}, 10, 180, 180, c.sky.darker(120), 4);
}

void phone(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 160);
    rect(p, {66, 20, 108, 210}, c.detail, 18);
    rect(p, {74, 36, 92, 168}, c.sky.lighter(106), 6);
    rect(p, {104, 26, 32, 5}, c.detail.lighter(160), 2);
    circle(p, {120, 216}, 7, c.detail.lighter(160));
    // a call on the screen
    circle(p, {120, 96}, 24, c.accent2);
    rect(p, {90, 140, 60, 10}, c.paper, 5);
    rect(p, {100, 158, 40, 8}, c.paper, 4);
    circle(p, {120, 186}, 11, c.accent);
    for (int i = 1; i <= 3; ++i) {
        // Radii are 16, 28 and 40. Starting at -40 with a span of 80 centres the waves on the
        // right; 140 does the same on the left.
        arc(p, {176, 70}, 12.0 * i + 4, -40, 80, c.accent, 6);
        arc(p, {64, 70}, 12.0 * i + 4, 140, 80, c.accent, 6);
    }
}

void technology(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 240);
    // a laptop with a wifi mark
    rect(p, {36, 92, 168, 118}, c.detail, 10);
    rect(p, {46, 102, 148, 96}, c.sky.lighter(106), 4);
    polygon(p, {{16, 212}, {224, 212}, {236, 236}, {4, 236}}, c.detail.lighter(140));
    rect(p, {96, 220, 48, 6}, c.detail, 3);
    for (int i = 1; i <= 3; ++i)
        arc(p, {120, 176}, 16.0 * i, 45, 90, i == 3 ? c.accent2 : c.accent, 8);
    // Shares its centre with the arcs above, whose 90 degree spans start at 45 and so open
    // straight up.
    circle(p, {120, 176}, 6, c.accent);
    // floating bits of data
    rect(p, {10, 30, 40, 40}, c.accent2, 10);
    rect(p, {196, 40, 34, 34}, c.accent, 9);
    circle(p, {170, 18}, 9, c.paper);
}

void cafe(QPainter &p, const Palette &c)
{
    ellipse(p, {26, 206, 188, 36}, c.paper.darker(110));
    ellipse(p, {38, 210, 164, 24}, c.paper);
    QPainterPath cup;
    cup.moveTo(50, 110);
    cup.lineTo(170, 110);
    cup.cubicTo(170, 180, 150, 222, 110, 222);
    cup.cubicTo(70, 222, 50, 180, 50, 110);
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawPath(cup);
    arc(p, {176, 146}, 24, -90, 180, c.accent, 12);
    // Hides the flat top of the cup path at y 110, turning it into a round rim that the coffee is
    // then set into.
    ellipse(p, {50, 100, 120, 22}, c.accent.darker(115));
    ellipse(p, {58, 104, 104, 15}, QColor(120, 72, 44));
    circle(p, {110, 160}, 14, c.paper);
    for (int i = 0; i < 3; ++i) {
        QPainterPath steam;
        const qreal x = 82 + i * 28;
        steam.moveTo(x, 90);
        steam.cubicTo(x - 14, 70, x + 14, 56, x, 30);
        p.setPen(QPen(c.paper, 7, Qt::SolidLine, Qt::RoundCap));
        // The curve is a stroke; with the cup's brush still set, the area between it and its chord
        // would be filled.
        p.setBrush(Qt::NoBrush);
        p.drawPath(steam);
    }
    circle(p, {214, 222}, 12, QColor(186, 132, 90));
}

void time(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // a calendar page and an alarm clock
    rect(p, {20, 60, 130, 150}, c.paper, 12);
    rect(p, {20, 60, 130, 38}, c.accent, 12);
    // Squares off the lower corners of the header, whose radius of 12 rounds it from y 86 down.
    rect(p, {20, 84, 130, 14}, c.accent);
    // Four columns by three rows; the highlighted day, i 6, is column 2 of row 1, at (88, 140).
    for (int i = 0; i < 12; ++i)
        rect(p, {32.0 + (i % 4) * 28, 110.0 + (i / 4) * 30, 18, 18}, i == 6 ? c.accent2 : c.sky, 4);
    rect(p, {44, 50, 10, 22}, c.detail, 5);
    rect(p, {116, 50, 10, 22}, c.detail, 5);
    circle(p, {170, 176}, 56, c.accent2);
    circle(p, {170, 176}, 44, c.paper);
    line(p, {170, 176}, {170, 146}, c.detail, 7);
    // Points about 119 degrees clockwise from the top, so with the longer hand upright the clock
    // reads four.
    line(p, {170, 176}, {192, 188}, c.detail, 6);
    circle(p, {132, 126}, 14, c.accent2.darker(110));
    circle(p, {208, 126}, 14, c.accent2.darker(110));
    line(p, {140, 228}, {148, 216}, c.detail, 6);
    line(p, {200, 228}, {192, 216}, c.detail, 6);
}

} // namespace drawings
