/*
 * Paints motifs for narrower subjects, each function a self-contained picture in fixed coordinates
 * whose ground is y 240. Shapes are laid down from back to front, and details are often kept in
 * place by overlap, so calls can't be reordered freely. Palette colours tie a picture to its
 * motif's hue, while literal colours stay the same under any hue, for things known by their colour
 * such as gold, a yellow cab or a red warning. Repeated parts come from loops that compute
 * positions from the index, and curved outlines go as painter paths straight to the painter.
 */
#include "MotifDrawings.h"
#include "Shapes.h"

#include <QPainterPath>

#include <cmath>

using namespace shapes;

namespace drawings {

void animals(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 200);
    // a giraffe's neck and head beside a sitting cat
    const QColor giraffe(236, 180, 80), spots(170, 110, 50);
    rect(p, {150, 60, 34, 180}, giraffe, 12);
    ellipse(p, {130, 24, 70, 44}, giraffe);
    rect(p, {152, 8, 6, 22}, spots, 3);
    rect(p, {170, 8, 6, 22}, spots, 3);
    circle(p, {150, 40}, 4, c.detail);
    // i % 2 switches the spots between x 160 and 174 while y goes from 90 to 202 in steps of 28,
    // which gives a zigzag inside the neck's 150 to 184. The .0 matters: a plain int from a
    // variable can't stand in a braced list of qreal.
    for (int i = 0; i < 5; ++i)
        circle(p, {160.0 + (i % 2) * 14, 90.0 + i * 28}, 7, spots);
    const QColor cat(120, 120, 130);
    ellipse(p, {30, 150, 96, 90}, cat);
    circle(p, {78, 128}, 36, cat);
    polygon(p, {{48, 110}, {54, 74}, {74, 98}}, cat);
    polygon(p, {{108, 110}, {102, 74}, {82, 98}}, cat);
    circle(p, {66, 124}, 5, QColor(240, 220, 90));
    circle(p, {90, 124}, 5, QColor(240, 220, 90));
    polygon(p, {{74, 136}, {82, 136}, {78, 142}}, QColor(240, 150, 160));
    // Mirrors the whiskers about x 78, the middle of the head: s = -1 runs from 68 to 38, s = 1
    // from 88 to 118.
    for (int s : {-1, 1}) {
        line(p, {78.0 + s * 10, 140}, {78.0 + s * 40, 134}, c.paper, 2);
        line(p, {78.0 + s * 10, 144}, {78.0 + s * 40, 148}, c.paper, 2);
    }
    QPainterPath tail;
    tail.moveTo(120, 230);
    tail.cubicTo(150, 230, 140, 180, 130, 170);
    p.setPen(QPen(cat, 10, Qt::SolidLine, Qt::RoundCap));
    // The tail is an open curve to be stroked only. With a brush set, drawPath would also fill the
    // area between the curve and the straight line joining its ends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
}

void cake(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // a two-tier birthday cake with candles, a balloon
    ellipse(p, {20, 214, 200, 26}, c.paper.darker(110));
    rect(p, {36, 150, 168, 78}, c.accent2, 14);
    rect(p, {36, 150, 168, 20}, c.paper, 10);
    rect(p, {66, 96, 108, 60}, c.accent, 12);
    rect(p, {66, 96, 108, 16}, c.paper, 8);
    // Candles stand at x 80, 106, 132 and 158. Each is 34 high from y 62, so it ends at 96 on the
    // upper tier, and the flame centres on it: both middles are x + 4.
    for (int i = 0; i < 4; ++i) {
        const qreal x = 80 + i * 26;
        rect(p, {x, 62, 8, 34}, i % 2 ? c.sky.darker(120) : QColor(240, 120, 140), 3);
        ellipse(p, {x - 2, 46, 12, 18}, QColor(250, 190, 60));
    }
    for (int i = 0; i < 6; ++i)
        circle(p, {54.0 + i * 27, 196}, 6, QColor(236, 84, 100));
    ellipse(p, {196, 6, 40, 50}, QColor(236, 84, 100));
    line(p, {216, 56}, {206, 120}, c.detail, 2);
}

void car(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 230);
    // a car with a big key on its tag
    QPainterPath body;
    body.moveTo(8, 210);
    body.lineTo(8, 170);
    body.cubicTo(10, 156, 30, 152, 50, 150);
    body.lineTo(74, 116);
    body.cubicTo(80, 108, 90, 106, 100, 106);
    body.lineTo(160, 106);
    body.cubicTo(172, 106, 180, 112, 186, 120);
    body.lineTo(206, 150);
    body.cubicTo(226, 152, 234, 160, 234, 178);
    body.lineTo(234, 210);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawPath(body);
    polygon(p, {{82, 150}, {96, 120}, {126, 120}, {126, 150}}, c.sky.lighter(108));
    polygon(p, {{136, 150}, {136, 120}, {164, 120}, {190, 150}}, c.sky.lighter(108));
    for (const qreal x : {60.0, 184.0}) {
        circle(p, {x, 212}, 26, c.detail);
        circle(p, {x, 212}, 11, c.paper.darker(115));
    }
    rect(p, {218, 168, 14, 10}, QColor(250, 220, 110), 3);
    // the rental key
    circle(p, {40, 60}, 24, c.accent2);
    // The key's hole is a disc in the sky colour laid on top, not an opening, so whatever lies
    // behind it doesn't show through.
    circle(p, {40, 60}, 9, c.sky);
    rect(p, {58, 54, 70, 12}, c.accent2, 4);
    rect(p, {108, 64, 8, 14}, c.accent2);
    rect(p, {122, 64, 6, 10}, c.accent2);
}

void taxi(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 230);
    // a yellow taxi from the side with its roof sign, a raised hand
    const QColor yellow(248, 200, 60);
    rect(p, {10, 150, 220, 62}, yellow, 20);
    polygon(p, {{50, 152}, {76, 108}, {164, 108}, {194, 152}}, yellow);
    polygon(p, {{66, 150}, {84, 118}, {116, 118}, {116, 150}}, c.sky.lighter(108));
    polygon(p, {{126, 150}, {126, 118}, {158, 118}, {180, 150}}, c.sky.lighter(108));
    rect(p, {96, 88, 50, 20}, c.detail, 5);
    rect(p, {102, 92, 38, 12}, yellow.lighter(115), 3);
    // Blocks 13 wide every 27 units alternate between the paper and detail colours, starting with
    // paper at x 14 and ending with detail at 203; the yellow between them is the body showing
    // through.
    for (int i = 0; i < 8; ++i)
        rect(p, {14.0 + i * 27, 176, 13, 12}, i % 2 ? c.detail : c.paper);
    for (const qreal x : {62.0, 180.0}) {
        circle(p, {x, 212}, 24, c.detail);
        circle(p, {x, 212}, 10, c.paper.darker(115));
    }
}

void train(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 210);
    // a train's front on its rails, a ticket beside it
    rect(p, {46, 30, 148, 190}, c.accent, 30);
    rect(p, {62, 50, 116, 70}, c.sky.lighter(110), 12);
    rect(p, {46, 140, 148, 14}, c.accent2);
    circle(p, {76, 180}, 12, QColor(250, 230, 140));
    circle(p, {164, 180}, 12, QColor(250, 230, 140));
    rect(p, {96, 172, 48, 16}, c.detail, 4);
    line(p, {70, 220}, {40, 240}, c.detail, 6);
    line(p, {170, 220}, {200, 240}, c.detail, 6);
    // The ticket is laid out around its own middle, -30 to 30 by -18 to 18, so rotate() turns it
    // in place at (196, 70).
    p.save();
    p.translate(196, 70);
    p.rotate(18);
    rect(p, {-30, -18, 60, 36}, c.paper, 4);
    rect(p, {10, -18, 4, 36}, c.accent2);
    rect(p, {-24, -8, 28, 4}, c.detail);
    rect(p, {-24, 2, 20, 4}, c.detail.lighter(150));
    p.restore();
}

void palette(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // a painter's palette with paints of many colours and a brush
    QPainterPath board;
    board.addEllipse(QRectF(14, 70, 212, 160));
    QPainterPath hole;
    hole.addEllipse(QRectF(150, 170, 36, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(222, 180, 120));
    // Subtracting the hole leaves a real opening through which the background shows, unlike a disc
    // painted in a background colour.
    p.drawPath(board.subtracted(hole));
    const QColor paints[] = {QColor(230, 60, 60), QColor(250, 170, 40), QColor(250, 220, 70),
                             QColor(90, 180, 90), QColor(60, 130, 220), QColor(150, 90, 190)};
    const QPointF at[] = {{60, 120}, {100, 98}, {146, 100}, {186, 126}, {52, 170}, {94, 196}};
    // paints and at are read in step, so both need six entries, and the 6 here has to follow if
    // one is added.
    for (int i = 0; i < 6; ++i)
        circle(p, at[i], 17, paints[i]);
    p.save();
    p.translate(170, 60);
    p.rotate(40);
    rect(p, {-6, -70, 12, 90}, c.detail, 5);
    rect(p, {-8, 18, 16, 14}, c.paper.darker(120), 2);
    ellipse(p, {-9, 30, 18, 30}, paints[4]);
    p.restore();
}

void tooth(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 180);
    // a big shining tooth and a toothbrush
    QPainterPath t;
    // The outline mirrors itself about x 120: every point on the right has a partner at 240 - x,
    // such as 164 and 76. Move both when reshaping. The last curve returns to (60, 70), which
    // closes it.
    t.moveTo(60, 70);
    t.cubicTo(60, 30, 100, 30, 120, 48);
    t.cubicTo(140, 30, 180, 30, 180, 70);
    t.cubicTo(180, 110, 166, 130, 164, 170);
    t.cubicTo(162, 214, 146, 236, 140, 236);
    t.cubicTo(130, 236, 130, 180, 120, 180);
    t.cubicTo(110, 180, 110, 236, 100, 236);
    t.cubicTo(94, 236, 78, 214, 76, 170);
    t.cubicTo(74, 130, 60, 110, 60, 70);
    p.setPen(Qt::NoPen);
    p.setBrush(c.paper);
    p.drawPath(t);
    ellipse(p, {76, 58, 20, 34}, QColor(255, 255, 255));
    circle(p, {100, 104}, 5, c.detail);
    circle(p, {140, 104}, 5, c.detail);
    arc(p, {120, 110}, 14, 200, 140, c.detail, 4);
    for (const QPointF s : {QPointF(200, 60), QPointF(36, 120)}) {
        line(p, s + QPointF(-12, 0), s + QPointF(12, 0), c.accent2, 4);
        line(p, s + QPointF(0, -12), s + QPointF(0, 12), c.accent2, 4);
    }
    p.save();
    p.translate(206, 170);
    p.rotate(-20);
    rect(p, {-8, -70, 16, 120}, c.accent, 7);
    rect(p, {-10, -92, 20, 28}, c.sky.lighter(105), 4);
    p.restore();
}

void dinner(QPainter &p, const Palette &c)
{
    // a round family table from above the edge: a steaming pot, bowls and chopsticks
    ellipse(p, {0, 150, 240, 90}, c.accent2.darker(120));
    // The same oval again, 6 units higher and lighter; the strip of the darker one left below it
    // reads as the table's edge.
    ellipse(p, {0, 144, 240, 90}, c.accent2);
    rect(p, {76, 118, 88, 62}, c.detail, 22);
    ellipse(p, {72, 110, 96, 28}, c.detail.lighter(140));
    rect(p, {64, 126, 14, 10}, c.detail, 4);
    rect(p, {162, 126, 14, 10}, c.detail, 4);
    for (int i = 0; i < 3; ++i)
        arc(p, {100.0 + i * 20, 86}, 10, 90, 180, c.paper, 4);
    for (const QPointF at : {QPointF(34, 186), QPointF(206, 186), QPointF(120, 214)}) {
        ellipse(p, {at.x() - 24, at.y() - 10, 48, 26}, c.paper);
        ellipse(p, {at.x() - 18, at.y() - 8, 36, 12}, QColor(250, 240, 220));
        line(p, at + QPointF(10, -18), at + QPointF(34, -30), c.detail, 3);
        line(p, at + QPointF(16, -14), at + QPointF(38, -24), c.detail, 3);
    }
}

void dumbbell(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // a dumbbell on the floor, a water bottle and a towel
    rect(p, {30, 196, 140, 14}, c.detail.lighter(140), 6);
    // Both sides are mirrored about x 100, and the discs and the bar are all centred on y 203: 168
    // + 35, 180 + 23 and 196 + 7.
    rect(p, {18, 168, 26, 70}, c.detail, 8);
    rect(p, {40, 180, 16, 46}, c.detail.lighter(120), 6);
    rect(p, {156, 168, 26, 70}, c.detail, 8);
    rect(p, {144, 180, 16, 46}, c.detail.lighter(120), 6);
    rect(p, {190, 110, 36, 128}, c.sky.darker(110), 14);
    rect(p, {196, 90, 24, 24}, c.accent, 6);
    rect(p, {194, 150, 28, 40}, c.paper, 4);
    rect(p, {50, 90, 110, 60}, c.accent2, 10);
    rect(p, {50, 110, 110, 10}, c.accent2.darker(115));
}

void thermometer(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 200);
    // a thermometer, a hot-water bottle and a cup of tea
    rect(p, {52, 20, 34, 170}, c.paper, 17);
    rect(p, {62, 60, 14, 130}, QColor(230, 70, 70), 7);
    // Sits on x 69, the middle of both the tube (52 to 86) and the column (62 to 76), and covers
    // the column's lower end at 190.
    circle(p, {69, 200}, 28, QColor(230, 70, 70));
    for (int i = 0; i < 6; ++i)
        rect(p, {88, 40.0 + i * 22, 12, 3}, c.detail);
    rect(p, {126, 140, 84, 92}, c.accent, 18);
    arc(p, {220, 180}, 18, -90, 180, c.accent, 8);
    ellipse(p, {126, 132, 84, 20}, c.accent.lighter(120));
    for (int i = 0; i < 3; ++i)
        arc(p, {148.0 + i * 20, 110}, 9, 90, 180, c.paper, 4);
}

void bed(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 230);
    // a hotel bed with a broken lamp and a sign of something wrong
    rect(p, {10, 110, 26, 130}, c.detail, 6);
    rect(p, {20, 160, 210, 52}, c.paper.darker(104), 10);
    rect(p, {60, 150, 170, 40}, c.accent, 10);
    ellipse(p, {30, 140, 56, 30}, c.paper);
    rect(p, {20, 206, 12, 34}, c.detail);
    rect(p, {218, 206, 12, 34}, c.detail);
    rect(p, {186, 62, 6, 60}, c.detail);
    polygon(p, {{168, 66}, {210, 66}, {200, 30}, {178, 30}}, c.accent2.darker(110));
    circle(p, {120, 70}, 26, QColor(236, 84, 100));
    rect(p, {116, 54, 8, 20}, c.paper, 3);
    circle(p, {120, 84}, 4, c.paper);
}

void pan(QPainter &p, const Palette &c)
{
    // a frying pan with an egg, a spoon and a pot on the stove
    rect(p, {0, 210, 240, 30}, c.detail.lighter(150), 4);
    rect(p, {130, 150, 100, 62}, c.accent, 10);
    rect(p, {124, 144, 112, 14}, c.accent.darker(110), 6);
    rect(p, {170, 130, 20, 16}, c.detail, 5);
    ellipse(p, {6, 170, 130, 44}, c.detail);
    ellipse(p, {14, 172, 114, 34}, c.detail.lighter(130));
    rect(p, {120, 184, 80, 12}, c.detail, 6);
    ellipse(p, {40, 176, 62, 24}, c.paper);
    circle(p, {70, 188}, 10, QColor(250, 190, 50));
    p.save();
    p.translate(60, 90);
    p.rotate(-30);
    rect(p, {-5, -60, 10, 90}, QColor(200, 150, 90), 5);
    ellipse(p, {-16, 24, 32, 40}, QColor(200, 150, 90));
    p.restore();
}

void suitcase(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 200);
    // a lost suitcase with its tag and a big question mark
    rect(p, {74, 84, 52, 22}, c.detail, 10);
    rect(p, {40, 100, 120, 140}, c.accent2, 16);
    rect(p, {66, 100, 12, 140}, c.accent2.darker(115));
    rect(p, {122, 100, 12, 140}, c.accent2.darker(115));
    line(p, {150, 120}, {186, 150}, c.detail, 3);
    polygon(p, {{180, 140}, {214, 148}, {206, 180}, {172, 172}}, c.paper);
    // Only the curve of the question mark; the dot is a separate circle. The stroke ends at y 104
    // and its round cap adds 7, so it stops at 111, clear of the dot, which starts at 118.
    QPainterPath q;
    q.moveTo(176, 60);
    q.cubicTo(176, 20, 232, 20, 232, 56);
    q.cubicTo(232, 80, 206, 80, 206, 104);
    p.setPen(QPen(c.accent, 14, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(q);
    circle(p, {206, 126}, 8, c.accent);
}

void town(QPainter &p, const Palette &c)
{
    // the houses and a tower of a home town, a tree
    const QColor walls[] = {c.paper, c.accent2.lighter(130), c.sky.darker(105),
                            c.paper.darker(108)};
    const QColor roofs[] = {c.accent, c.detail, c.accent2.darker(110), c.accent.darker(120)};
    for (int i = 0; i < 4; ++i) {
        const qreal x = 4 + i * 58;
        // Even houses start at 150, odd ones 30 higher at 120. The wall height is 240 - top, so
        // all of them still end on the ground.
        const qreal top = 150 - (i % 2) * 30;
        rect(p, {x, top, 52, 240 - top}, walls[i]);
        // The roof is 60 wide over a 52 wide wall, 4 over on each side. With houses every 58 units
        // neighbouring roofs overlap by 2, the right one on top.
        polygon(p, {{x - 4, top}, {x + 26, top - 34}, {x + 56, top}}, roofs[i]);
        rect(p, {x + 10, top + 14, 12, 14}, c.detail.lighter(140), 2);
        rect(p, {x + 30, top + 14, 12, 14}, c.detail.lighter(140), 2);
        rect(p, {x + 18, 214, 16, 26}, c.detail, 3);
    }
    rect(p, {104, 20, 32, 90}, c.paper.darker(112));
    polygon(p, {{98, 22}, {120, -10}, {142, 22}}, c.accent);
    circle(p, {120, 50}, 11, c.paper);
    line(p, {120, 50}, {120, 43}, c.detail, 2);
}

void desk(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 230);
    // a desk with a lamp, folders, a pencil cup and a stapler
    rect(p, {4, 170, 232, 16}, c.accent2.darker(115), 4);
    rect(p, {16, 186, 14, 54}, c.accent2.darker(130));
    rect(p, {210, 186, 14, 54}, c.accent2.darker(130));
    line(p, {44, 170}, {60, 100}, c.detail, 6);
    line(p, {60, 100}, {96, 80}, c.detail, 6);
    polygon(p, {{88, 70}, {124, 80}, {108, 104}}, c.accent);
    const QColor folders[] = {c.accent, c.sky.darker(120), c.accent2};
    for (int i = 0; i < 3; ++i)
        rect(p, {130.0 + i * 18, 96, 14, 74}, folders[i], 3);
    rect(p, {194, 130, 28, 40}, c.detail.lighter(130), 5);
    // Feet are 8 apart and tips 10 apart, so the pencils spread: the first leans left from 200 to
    // 196, the last is upright at 216.
    for (int i = 0; i < 3; ++i)
        line(p, {200.0 + i * 8, 130}, {196.0 + i * 10, 104}, i == 1 ? c.accent : c.accent2, 4);
    rect(p, {70, 152, 44, 18}, c.detail, 6);
}

void menu(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 200);
    // an open menu with its dishes and prices, a bell
    polygon(p, {{20, 60}, {118, 48}, {118, 230}, {20, 222}}, c.paper);
    polygon(p, {{122, 48}, {220, 60}, {220, 222}, {122, 230}}, c.paper.darker(104));
    rect(p, {40, 74, 58, 8}, c.accent, 3);
    rect(p, {142, 74, 58, 8}, c.accent, 3);
    // Five rows at y 100 to 196. The right page repeats the left one 102 units further on, 36 to
    // 138 and 90 to 192, so a change to one column belongs in both.
    for (int i = 0; i < 5; ++i) {
        rect(p, {36, 100.0 + i * 24, 48, 5}, c.detail.lighter(130), 2);
        rect(p, {90, 100.0 + i * 24, 14, 5}, c.accent2, 2);
        rect(p, {138, 100.0 + i * 24, 48, 5}, c.detail.lighter(130), 2);
        rect(p, {192, 100.0 + i * 24, 14, 5}, c.accent2, 2);
    }
}

void pills(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // a medicine bottle with a cross, capsules and a blister pack
    rect(p, {40, 70, 90, 170}, c.accent2, 16);
    rect(p, {46, 40, 78, 36}, c.paper, 8);
    rect(p, {50, 120, 70, 70}, c.paper, 6);
    rect(p, {78, 130, 14, 50}, QColor(70, 170, 110), 3);
    rect(p, {60, 148, 50, 14}, QColor(70, 170, 110), 3);
    for (int i = 0; i < 3; ++i) {
        // save() and restore() belong inside the loop: without them the shifts and turns would add
        // up from one capsule to the next. As it is they lie at (170, 210), (200, 176) and (170,
        // 142), turned by -20, 10 and 40 degrees.
        p.save();
        p.translate(170.0 + (i % 2) * 30, 210.0 - i * 34);
        p.rotate(30.0 * i - 20);
        rect(p, {-20, -9, 20, 18}, QColor(236, 84, 100), 9);
        rect(p, {0, -9, 20, 18}, c.paper, 9);
        p.restore();
    }
}

void envelope(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 200);
    // a phone with a message waiting: an envelope and a note
    rect(p, {30, 30, 96, 200}, c.detail, 16);
    rect(p, {38, 50, 80, 150}, c.sky.lighter(110), 4);
    circle(p, {78, 214}, 7, c.paper.darker(120));
    rect(p, {48, 70, 60, 16}, c.accent, 8);
    rect(p, {48, 96, 44, 16}, c.paper, 8);
    rect(p, {120, 120, 110, 74}, c.paper, 6);
    polygon(p, {{120, 122}, {175, 164}, {230, 122}}, c.paper.darker(110));
    circle(p, {222, 122}, 14, QColor(236, 84, 100));
    rect(p, {219, 114, 6, 10}, c.paper, 2);
}

void postcard(QPainter &p, const Palette &c)
{
    // a postcard of a beach with a stamp, and written lines
    p.save();
    p.translate(120, 140);
    p.rotate(-6);
    rect(p, {-110, -80, 220, 150}, c.paper, 6);
    rect(p, {-100, -70, 100, 130}, c.sky.lighter(105), 4);
    rect(p, {-100, 20, 100, 40}, QColor(240, 214, 150), 0);
    // Overlaps the sand by up to 8 units, from y 20 to 28, so the shore is curved; it has to come
    // after the sand.
    ellipse(p, {-100, 4, 100, 24}, c.sky.darker(115));
    circle(p, {-30, -40}, 14, QColor(250, 200, 70));
    line(p, {-70, 40}, {-64, -20}, QColor(140, 100, 60), 6);
    // Four arcs of 50 degrees start 40 apart, at 60, 100, 140 and 180, so each overlaps the next
    // by 10 and the fronds join into one crown.
    for (int a = 0; a < 4; ++a)
        arc(p, {-64, -6}, 20, 60.0 + a * 40, 50, QColor(70, 160, 90), 7);
    rect(p, {54, -70, 44, 50}, c.accent, 3);
    rect(p, {60, -64, 32, 38}, c.accent2, 2);
    for (int i = 0; i < 4; ++i)
        rect(p, {12, -4.0 + i * 18, 84, 4}, c.detail.lighter(140), 2);
    p.restore();
}

void weather(QPainter &p, const Palette &c)
{
    // the sun behind a rain cloud, an umbrella below
    circle(p, {160, 60}, 40, QColor(250, 200, 70));
    for (int i = 0; i < 8; ++i) {
        // Steps of an eighth of a turn, in radians as std::cos and std::sin expect. The first ray
        // runs from (210, 60) to (224, 60), leaving 10 units between it and the disc of radius 40.
        const qreal a = i * 3.14159 / 4;
        line(p, {160 + 50 * std::cos(a), 60 + 50 * std::sin(a)},
             {160 + 64 * std::cos(a), 60 + 64 * std::sin(a)}, QColor(250, 200, 70), 6);
    }
    cloud(p, {104, 100}, 110, c.paper.darker(104));
    for (int i = 0; i < 5; ++i)
        line(p, {56.0 + i * 22, 134}, {48.0 + i * 22, 154}, c.sky.darker(140), 5);
    QPainterPath shade;
    shade.moveTo(60, 200);
    shade.cubicTo(60, 150, 180, 150, 180, 200);
    shade.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawPath(shade);
    line(p, {120, 196}, {120, 236}, c.detail, 5);
    // The hook's circle is centred 10 to the left of the stick with radius 10, so its right end
    // meets the stick at x 120.
    arc(p, {110, 234}, 10, 180, 180, c.detail, 5);
}

void cart(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // a shopping cart full of groceries
    circle(p, {80, 94}, 20, QColor(226, 78, 72));
    rect(p, {104, 50, 30, 60}, c.paper, 5);
    rect(p, {104, 62, 30, 14}, c.sky.darker(120));
    rect(p, {140, 70, 40, 40}, QColor(236, 180, 80), 6);
    ellipse(p, {60, 70, 30, 40}, QColor(90, 170, 90));
    // Painted after the groceries, so that their lower parts vanish behind it and they seem to lie
    // in the cart.
    polygon(p, {{40, 100}, {216, 100}, {196, 180}, {60, 180}}, c.accent);
    // The bars are 30 apart at the rim and 24 at the base, following the sides that taper from 176
    // to 136 wide.
    for (int i = 1; i < 6; ++i)
        line(p, {40.0 + i * 30, 104}, {56.0 + i * 24, 176}, c.accent.darker(120), 3);
    line(p, {216, 100}, {232, 70}, c.detail, 6);
    line(p, {60, 180}, {60, 200}, c.detail, 5);
    line(p, {196, 180}, {196, 200}, c.detail, 5);
    rect(p, {56, 196, 146, 8}, c.detail, 4);
    circle(p, {74, 222}, 14, c.detail);
    circle(p, {184, 222}, 14, c.detail);
}

void returnBox(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // a parcel going back: a box, a receipt and a turning arrow
    rect(p, {30, 120, 130, 120}, QColor(210, 160, 100), 4);
    // Top and side share the front's edges and are pushed back by the same (30, -30). The corners
    // (160, 120) and (190, 90) occur in both, so moving one face alone would tear the box open.
    polygon(p, {{30, 120}, {60, 90}, {190, 90}, {160, 120}}, QColor(230, 186, 130));
    polygon(p, {{160, 120}, {190, 90}, {190, 210}, {160, 240}}, QColor(180, 130, 80));
    rect(p, {80, 120, 30, 120}, QColor(240, 220, 170));
    rect(p, {180, 130, 50, 100}, c.paper, 3);
    for (int i = 0; i < 5; ++i)
        rect(p, {188, 142.0 + i * 16, 34, 4}, c.detail.lighter(140), 2);
    arc(p, {110, 50}, 38, 20, 230, c.accent, 12);
    polygon(p, {{140, 14}, {160, 46}, {124, 50}}, c.accent);
}

void coins(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // stacks of coins growing, a note with a rising arrow
    const QColor gold(240, 190, 70);
    for (int s = 0; s < 3; ++s) {
        // The stacks hold 3, 5 and 7 coins, 16 apart while each is 24 high, so a coin covers part
        // of the one below.
        for (int i = 0; i < 3 + s * 2; ++i)
            ellipse(p, {20.0 + s * 66, 214.0 - i * 16, 60, 24}, i % 2 ? gold : gold.darker(112));
        ellipse(p, {20.0 + s * 66, 214.0 - (3 + s * 2) * 16, 60, 24}, gold.lighter(115));
    }
    line(p, {30, 80}, {110, 40}, c.accent, 8);
    line(p, {110, 40}, {140, 60}, c.accent, 8);
    line(p, {140, 60}, {210, 10}, c.accent, 8);
    polygon(p, {{190, 4}, {226, 0}, {216, 34}}, c.accent);
}

void books(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // a stack of books and a shelf behind
    rect(p, {0, 40, 240, 10}, c.detail.lighter(130));
    const QColor spines[] = {c.accent,
                             c.accent2,
                             c.sky.darker(120),
                             c.detail.lighter(140),
                             QColor(226, 78, 72),
                             c.accent.darker(115)};
    // Book tops vary with i % 3 and the height shrinks by the same amount: 2 + 38, 8 + 32 and 14 +
    // 26 all end at 40, on the shelf.
    for (int i = 0; i < 12; ++i)
        rect(p, {6.0 + i * 19, 2.0 + (i % 3) * 6, 15, 38.0 - (i % 3) * 6}, spines[i % 6], 2);
    for (int i = 0; i < 5; ++i) {
        // Widths come out as 170, 176, 142, 148 and 114: they shrink upwards, but the odd books
        // are 20 wider and, below, shifted 10 to the right, which makes the pile uneven. qreal
        // keeps w / 2 from being cut to a whole number.
        const qreal w = 170 - i * 14 + (i % 2) * 20;
        rect(p, {120 - w / 2 + (i % 2) * 10, 210.0 - i * 28, w, 28}, spines[i], 4);
        rect(p, {120 - w / 2 + (i % 2) * 10 + 8, 216.0 - i * 28, w - 20, 6}, c.paper, 2);
    }
    rect(p, {92, 64, 56, 8}, QColor(226, 78, 72), 2);
}

void gradCap(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 200);
    // a graduation cap on a thick dictionary, a pencil
    rect(p, {30, 170, 180, 60}, c.accent, 8);
    rect(p, {40, 178, 160, 10}, c.paper, 3);
    rect(p, {40, 196, 160, 6}, c.paper.darker(110), 3);
    rect(p, {70, 120, 100, 54}, c.detail, 8);
    polygon(p, {{10, 100}, {120, 60}, {230, 100}, {120, 140}}, c.detail.darker(110));
    line(p, {190, 100}, {200, 150}, c.accent2, 4);
    circle(p, {200, 156}, 8, c.accent2);
    p.save();
    p.translate(60, 40);
    p.rotate(-35);
    rect(p, {-8, -40, 16, 80}, QColor(250, 200, 70), 2);
    polygon(p, {{-8, 40}, {8, 40}, {0, 58}}, QColor(240, 210, 170));
    p.restore();
}

void globe(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 160);
    // a globe on its stand with a flight path around it
    rect(p, {100, 200, 40, 14}, c.detail);
    rect(p, {80, 226, 80, 12}, c.detail, 6);
    rect(p, {114, 190, 12, 40}, c.detail);
    circle(p, {120, 110}, 84, c.sky.darker(125));
    // Nothing clips the land to the disc, so these ovals have to be kept within 84 units of (120,
    // 110) when moved.
    ellipse(p, {70, 60, 60, 44}, QColor(90, 170, 90));
    ellipse(p, {130, 100, 56, 70}, QColor(90, 170, 90));
    ellipse(p, {80, 130, 34, 30}, QColor(90, 170, 90));
    arc(p, {120, 110}, 96, 140, 260, c.paper, 3);
    arc(p, {120, 110}, 94, 100, 60, c.detail, 5);
    polygon(p, {{34, 60}, {54, 40}, {50, 66}}, c.paper);
}

void compass(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 180);
    // a compass on a map
    polygon(p,
            {{10, 150},
             {80, 130},
             {160, 150},
             {230, 130},
             {230, 236},
             {160, 240},
             {80, 226},
             {10, 240}},
            c.paper.darker(104));
    line(p, {40, 200}, {200, 170}, c.accent2, 4);
    circle(p, {120, 110}, 78, c.detail);
    circle(p, {120, 110}, 66, c.paper);
    // Both halves of the needle share the base from 106 to 134 at y 110 and reach 58 from the
    // centre; the hub painted later hides the middle of the seam.
    polygon(p, {{120, 52}, {134, 110}, {106, 110}}, QColor(226, 78, 72));
    polygon(p, {{120, 168}, {134, 110}, {106, 110}}, c.detail.lighter(130));
    circle(p, {120, 110}, 8, c.accent2);
    for (int i = 0; i < 4; ++i) {
        // Quarter turns in radians. y grows downwards, so i = 1 gives the lowest mark, from about
        // (120, 168) to (120, 176).
        const qreal a = i * 3.14159 / 2;
        line(p, {120 + 58 * std::cos(a), 110 + 58 * std::sin(a)},
             {120 + 66 * std::cos(a), 110 + 66 * std::sin(a)}, c.detail, 3);
    }
}

void calendar(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 210);
    // a calendar page with the weekend marked, a ball and a ticket
    rect(p, {30, 40, 180, 180}, c.paper, 10);
    rect(p, {30, 40, 180, 40}, c.accent, 10);
    // A square-cornered strip over the header's rounded lower corners; both end at y 80, so the
    // header meets the page in a straight line.
    rect(p, {30, 66, 180, 14}, c.accent);
    rect(p, {60, 28, 10, 26}, c.detail, 4);
    rect(p, {170, 28, 10, 26}, c.detail, 4);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 7; ++col) {
            // Columns count from 0, so the last two of seven are marked, which makes the week
            // start on Monday.
            const bool weekend = col >= 5;
            rect(p, {40.0 + col * 24, 92.0 + row * 30, 18, 20},
                 weekend ? c.accent2 : c.sky.lighter(105), 3);
        }
    }
    circle(p, {200, 206}, 28, QColor(236, 120, 60));
    arc(p, {200, 206}, 28, 60, 60, c.paper, 3);
}

void film(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // a clapperboard, a film reel and popcorn
    circle(p, {176, 80}, 50, c.detail);
    for (int i = 0; i < 5; ++i) {
        // Five holes, 72 degrees apart on a circle of radius 28: with radius 10 each they stay
        // clear of the hub (8) and the rim (50).
        const qreal a = i * 2 * 3.14159 / 5;
        circle(p, {176 + 28 * std::cos(a), 80 + 28 * std::sin(a)}, 10, c.sky.lighter(110));
    }
    circle(p, {176, 80}, 8, c.paper);
    rect(p, {20, 120, 130, 100}, c.detail.darker(115), 6);
    p.save();
    // Puts the origin next to the board's upper left corner, so the clapper turns about that point
    // like a hinge and its right end lifts.
    p.translate(20, 118);
    p.rotate(-16);
    rect(p, {0, -26, 132, 26}, c.paper, 4);
    for (int i = 0; i < 4; ++i)
        polygon(p,
                {{12.0 + i * 32, -26}, {28.0 + i * 32, -26}, {16.0 + i * 32, 0}, {0.0 + i * 32, 0}},
                c.detail);
    p.restore();
    for (int i = 0; i < 3; ++i)
        rect(p, {30, 146.0 + i * 22, 110, 6}, c.paper.darker(130), 2);
    polygon(p, {{160, 150}, {226, 150}, {216, 240}, {170, 240}}, QColor(226, 78, 72));
    rect(p, {178, 150, 10, 90}, c.paper);
    rect(p, {198, 150, 10, 90}, c.paper);
    // i % 3 picks the column and the whole-number i / 3 the row, giving x 166, 190 and 214 at y
    // 140 and again at 126.
    for (int i = 0; i < 6; ++i)
        circle(p, {166.0 + (i % 3) * 24, 140.0 - (i / 3) * 14}, 13, QColor(250, 240, 200));
}

} // namespace drawings
