/*
 * Paints buildings and outdoor scenes from flat shapes stacked back to front, so details such as
 * doors, signs and coins come after the surface they sit on. Positions are fixed numbers centred
 * on about x 120, and several shapes reach below zero, so the painter needs room beyond that edge
 * for them to show. Hearts and pins are paths that set pen and brush on the painter and leave them
 * set.
 */
#include "MotifDrawings.h"
#include "Shapes.h"

#include <QPainterPath>

using namespace shapes;

namespace drawings {

void hotel(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    rect(p, {40, 30, 160, 210}, c.accent, 10);
    rect(p, {40, 30, 160, 22}, c.accent.darker(115), 10);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Lights one window per row in a diagonal that wraps: columns 1, 2, 3, 0, 1 from top
            // to bottom. Row 3, column 0 gives 9 % 4 = 1.
            const bool lit = (row * 3 + col * 5) % 4 == 1;
            rect(p, {56.0 + col * 36, 66.0 + row * 28, 22, 16}, lit ? c.accent2 : c.paper, 3);
        }
    }
    rect(p, {92, 196, 56, 44}, c.detail, 6);
    polygon(p, {{80, 196}, {160, 196}, {152, 182}, {88, 182}}, c.accent2);
    circle(p, {120, 16}, 8, c.accent2);
    // the front desk bell
    ellipse(p, {196, 210, 44, 30}, c.accent2);
    rect(p, {190, 234, 56, 6}, c.detail, 3);
    circle(p, {218, 206}, 4, c.detail);
}

void bank(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 230);
    polygon(p, {{20, 80}, {120, 22}, {220, 80}}, c.accent);
    rect(p, {26, 80, 188, 14}, c.accent.darker(112));
    for (int i = 0; i < 5; ++i)
        rect(p, {40.0 + i * 36, 100, 20, 110}, c.paper, 4);
    rect(p, {20, 210, 200, 14}, c.accent.darker(112));
    rect(p, {10, 224, 220, 16}, c.accent, 3);
    circle(p, {120, 58}, 12, c.accent2);
    // a stack of coins in front
    for (int i = 0; i < 4; ++i)
        ellipse(p, {176, 222.0 - i * 9, 54, 18}, i % 2 ? c.accent2 : c.accent2.darker(110));
}

void home(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    rect(p, {44, 110, 152, 130}, c.paper, 6);
    polygon(p, {{28, 116}, {120, 36}, {212, 116}}, c.accent);
    // The foot at y 96 lies below the roof slope, which falls from about 71 to 88 here, so no gap
    // shows under the chimney.
    rect(p, {160, 50, 20, 46}, c.accent.darker(120), 3);
    rect(p, {100, 170, 40, 70}, c.accent2, 6);
    circle(p, {131, 206}, 3, c.detail);
    rect(p, {58, 136, 30, 28}, c.sky.darker(110), 4);
    rect(p, {152, 136, 30, 28}, c.sky.darker(110), 4);
    // a heart above the roof
    QPainterPath heart;
    heart.moveTo(120, 30);
    heart.cubicTo(104, 18, 94, 2, 110, -4);
    heart.cubicTo(116, -6, 120, 0, 120, 2);
    heart.cubicTo(120, 0, 124, -6, 130, -4);
    heart.cubicTo(146, 2, 136, 18, 120, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent2);
    // The shift lifts the tip from y 30 to 24, clear of the roof peak at 36, and takes the lobes
    // to about y -10.
    p.drawPath(heart.translated(0, -6));
}

void school(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 230);
    // an open book
    polygon(p, {{10, 200}, {118, 214}, {118, 236}, {10, 222}}, c.accent.darker(115));
    polygon(p, {{230, 200}, {122, 214}, {122, 236}, {230, 222}}, c.accent.darker(115));
    polygon(p, {{16, 110}, {118, 126}, {118, 214}, {16, 198}}, c.paper);
    polygon(p, {{224, 110}, {122, 126}, {122, 214}, {224, 198}}, c.paper.darker(104));
    for (int i = 0; i < 4; ++i) {
        line(p, {32, 140.0 + i * 16}, {104, 151.0 + i * 16}, c.sky.darker(120), 4);
        line(p, {136, 151.0 + i * 16}, {208, 140.0 + i * 16}, c.sky.darker(120), 4);
    }
    // a pencil leaning on it
    p.save();
    // The pencil is drawn upright around its own origin and then turned clockwise, which brings
    // its point to about (149, 111).
    p.translate(178, 70);
    p.rotate(35);
    rect(p, {-9, -60, 18, 90}, c.accent2, 2);
    rect(p, {-9, -70, 18, 12}, c.accent.lighter(130), 2);
    polygon(p, {{-9, 30}, {9, 30}, {0, 50}}, c.paper.darker(120));
    polygon(p, {{-3, 43}, {3, 43}, {0, 50}}, c.detail);
    // Without this the apple would be shifted and rotated along with the pencil.
    p.restore();
    // an apple for the teacher, on the ground beside the book
    circle(p, {-22, 220}, 20, c.accent2.darker(105));
    ellipse(p, {-22, 192, 16, 10}, c.groundDark.darker(110));
}

void directions(QPainter &p, const Palette &c)
{
    // a road running into the distance
    polygon(p, {{70, 240}, {170, 240}, {132, 120}, {108, 120}}, c.detail.lighter(150));
    for (int i = 0; i < 4; ++i) {
        const qreal y = 226 - i * 30;
        const qreal w = 5 - i;
        // Dashes shrink with distance: the nearest is 5 wide and 14 high, the farthest 2 wide and
        // 8 high. Since w is a qreal, w / 2 keeps the half unit and centres them on x 120.
        rect(p, {120 - w / 2, y - 14 + i * 3, w, 14.0 - i * 2}, c.paper);
    }
    // the signpost
    rect(p, {20, 100, 8, 140}, c.detail, 2);
    polygon(p, {{28, 104}, {84, 104}, {96, 116}, {84, 128}, {28, 128}}, c.accent2);
    polygon(p, {{20, 138}, {-30, 138}, {-40, 150}, {-30, 162}, {20, 162}}, c.accent.lighter(120));
    // the map pin
    QPainterPath pin;
    pin.moveTo(180, 150);
    pin.cubicTo(150, 110, 146, 92, 146, 78);
    // The negative sweep goes clockwise from the left over the top to (214, 78); a positive one
    // would pass through the bottom and spoil the round head.
    pin.arcTo(146, 44, 68, 68, 180, -180);
    pin.cubicTo(214, 92, 210, 110, 180, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawPath(pin);
    circle(p, {180, 78}, 13, c.paper);
    ellipse(p, {164, 146, 32, 10}, QColor(0, 0, 0, 40));
}

} // namespace drawings
