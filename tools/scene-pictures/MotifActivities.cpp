/*
 * Paints eight motifs as flat shapes in fixed coordinates of a 240 by 240 box, back to front, so a
 * later call covers an earlier one and the order of calls is part of each picture. Colours come
 * mostly from the palette, which lets a drawing follow its motif's hue. Tilted objects are drawn
 * around their own origin between save() and restore(), so that the shift and turn end with them.
 * The drawings share no state beyond the painter they are given.
 */
#include "MotifDrawings.h"
#include "Shapes.h"

#include <QPainterPath>

using namespace shapes;

namespace drawings {

void travel(QPainter &p, const Palette &c)
{
    shadow(p, {80, 240}, 130);
    // a suitcase on the ground and a plane above the clouds
    rect(p, {60, 120, 40, 18}, c.detail, 8);
    rect(p, {30, 134, 100, 106}, c.accent2, 14);
    rect(p, {52, 134, 10, 106}, c.accent2.darker(115));
    rect(p, {98, 134, 10, 106}, c.accent2.darker(115));
    cloud(p, {170, 110}, 70, c.paper);
    // Moves the origin to the plane's centre and turns it 14 degrees anticlockwise, which lifts
    // the nose on the right. Without the matching restore() whatever is drawn next on this painter
    // would be shifted and tilted too.
    p.save();
    p.translate(170, 60);
    p.rotate(-14);
    rect(p, {-70, -11, 140, 22}, c.paper, 11);
    polygon(p, {{-10, -6}, {30, -6}, {-20, -52}, {-36, -52}}, c.accent);
    polygon(p, {{-10, 6}, {30, 6}, {-20, 52}, {-36, 52}}, c.accent.darker(110));
    polygon(p, {{-58, -4}, {-46, -4}, {-62, -30}, {-72, -30}}, c.accent);
    for (int i = 0; i < 5; ++i)
        circle(p, {-20.0 + i * 14, -1}, 3.5, c.sky.darker(130));
    p.restore();
}

void work(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 230);
    // a board with a rising chart, and a briefcase
    rect(p, {20, 20, 150, 110}, c.paper, 8);
    rect(p, {88, 130, 14, 60}, c.detail, 3);
    const QColor bars[] = {c.sky.darker(115), c.accent2, c.accent};
    // Top and height change by the same 24, so the bars grow upwards from one base line: 100 + 18,
    // 76 + 42 and 52 + 66 are all 118.
    for (int i = 0; i < 3; ++i)
        rect(p, {44.0 + i * 38, 100.0 - i * 24, 24, 18.0 + i * 24}, bars[i], 3);
    line(p, {40, 82}, {78, 62}, c.detail, 4);
    line(p, {78, 62}, {118, 46}, c.detail, 4);
    rect(p, {128, 136, 44, 20}, c.detail, 8);
    rect(p, {96, 150, 120, 90}, c.accent, 12);
    rect(p, {96, 182, 120, 8}, c.accent.darker(115));
    rect(p, {148, 176, 16, 20}, c.accent2, 3);
}

void sport(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // a racket, a shuttlecock and a ball
    p.save();
    p.translate(90, 120);
    p.rotate(-30);
    ellipse(p, {-44, -100, 88, 110}, c.accent);
    ellipse(p, {-36, -92, 72, 94}, c.paper);
    // One index serves both directions: upright strings at x -30 to 30 in steps of 10, level ones
    // at y -81 to -9 in steps of 12, centred on the middle of the inner oval at -45.
    for (int i = -3; i <= 3; ++i) {
        line(p, {i * 10.0, -88}, {i * 10.0, 0}, c.sky.darker(115), 2);
        line(p, {-34, -45 + i * 12.0}, {34, -45 + i * 12.0}, c.sky.darker(115), 2);
    }
    rect(p, {-6, 8, 12, 80}, c.detail, 5);
    rect(p, {-8, 60, 16, 34}, c.accent2, 5);
    p.restore();
    circle(p, {180, 200}, 38, c.accent2);
    arc(p, {180, 200}, 38, 60, 60, c.paper, 5);
    arc(p, {180, 200}, 38, 240, 60, c.paper, 5);
    polygon(p, {{180, 60}, {210, 30}, {226, 46}, {196, 76}}, c.paper);
    circle(p, {188, 72}, 10, c.accent);
}

void music(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 200);
    // a guitar with notes floating off
    p.save();
    p.translate(110, 150);
    p.rotate(20);
    rect(p, {-8, -140, 16, 110}, c.detail, 4);
    rect(p, {-12, -158, 24, 24}, c.detail.darker(110), 6);
    circle(p, {0, 20}, 56, c.accent2);
    circle(p, {0, -30}, 40, c.accent2);
    circle(p, {0, 0}, 16, c.detail);
    rect(p, {-20, 40, 40, 10}, c.detail, 3);
    p.restore();
    for (int i = 0; i < 2; ++i) {
        const QPointF at(176.0 + i * 34, 70.0 + i * 40);
        ellipse(p, {at.x() - 12, at.y() - 8, 24, 18}, c.accent);
        rect(p, {at.x() + 7, at.y() - 50, 6, 50}, c.accent, 2);
        rect(p, {at.x() + 7, at.y() - 50, 22, 8}, c.accent, 2);
    }
}

void nature(QPainter &p, const Palette &c)
{
    // two trees, a sun and a cloud with rain
    const QColor leaf = c.groundDark.darker(105);
    rect(p, {52, 150, 14, 90}, QColor(140, 96, 64), 4);
    circle(p, {59, 130}, 42, leaf);
    circle(p, {36, 152}, 26, leaf.lighter(108));
    circle(p, {82, 150}, 28, leaf.lighter(104));
    rect(p, {178, 176, 10, 64}, QColor(140, 96, 64), 3);
    polygon(p, {{140, 196}, {226, 196}, {183, 120}}, leaf.lighter(112));
    circle(p, {150, 56}, 30, c.accent2);
    cloud(p, {186, 82}, 60, c.paper);
    for (int i = 0; i < 3; ++i)
        line(p, {168.0 + i * 18, 108}, {162.0 + i * 18, 124}, c.sky.darker(130), 5);
}

void transport(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 240);
    // a city bus
    rect(p, {10, 90, 220, 130}, c.accent2, 18);
    rect(p, {10, 180, 220, 16}, c.accent2.darker(112));
    // The windows start at 24, 70, 116 and 162; the last ends at 198, just short of the door at
    // 200, so a wider step would run into it.
    for (int i = 0; i < 4; ++i)
        rect(p, {24.0 + i * 46, 104, 36, 44}, c.sky.lighter(104), 6);
    rect(p, {200, 104, 22, 70}, c.sky.lighter(104), 5);
    circle(p, {60, 222}, 20, c.detail);
    circle(p, {60, 222}, 8, c.paper);
    circle(p, {184, 222}, 20, c.detail);
    circle(p, {184, 222}, 8, c.paper);
    circle(p, {224, 196}, 6, c.paper);
    rect(p, {80, 78, 80, 14}, c.detail, 5);
}

void debate(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 200);
    // balance scales
    rect(p, {114, 40, 12, 180}, c.detail, 4);
    rect(p, {70, 220, 100, 20}, c.detail, 8);
    line(p, {40, 70}, {200, 54}, c.detail, 8);
    circle(p, {120, 40}, 12, c.accent2);
    line(p, {40, 70}, {22, 150}, c.detail.lighter(150), 3);
    line(p, {40, 70}, {58, 150}, c.detail.lighter(150), 3);
    line(p, {200, 54}, {182, 134}, c.detail.lighter(150), 3);
    line(p, {200, 54}, {218, 134}, c.detail.lighter(150), 3);
    QPainterPath pan;
    pan.moveTo(6, 150);
    pan.lineTo(74, 150);
    pan.cubicTo(70, 176, 10, 176, 6, 150);
    // The path goes straight to the painter, so pen and brush have to be set here; a pen left
    // active would outline the pan.
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawPath(pan);
    // The shift equals the difference between the beam's ends, 200 - 40 = 160 and 54 - 70 = -16,
    // so the right pan hangs on its cords. Tilting the beam differently means changing this too.
    p.drawPath(pan.translated(160, -16));
    circle(p, {40, 140}, 10, c.accent2);
    rect(p, {186, 112, 28, 18}, c.paper, 4);
}

void conversation(QPainter &p, const Palette &c)
{
    // two speech bubbles
    rect(p, {10, 40, 140, 90}, c.paper, 26);
    // Starts at y 124, inside the bubble that ends at 130, so that no gap shows between tail and
    // bubble.
    polygon(p, {{40, 124}, {70, 124}, {34, 160}}, c.paper);
    for (int i = 0; i < 3; ++i)
        circle(p, {50.0 + i * 30, 85}, 9, c.accent);
    rect(p, {96, 120, 136, 84}, c.accent, 26);
    polygon(p, {{196, 198}, {168, 198}, {206, 232}}, c.accent);
    rect(p, {118, 148, 92, 10}, c.paper, 5);
    rect(p, {118, 168, 60, 10}, c.paper, 5);
}

} // namespace drawings
