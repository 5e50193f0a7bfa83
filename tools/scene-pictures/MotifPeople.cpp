/*
 * Paints pictures of people and faces, one function per motif, onto the caller's painter and
 * mostly in the caller's palette colours. Coordinates are fixed numbers on a scene about 240 units
 * wide with the ground near y 240. Later shapes cover earlier ones, so the order of calls inside a
 * motif decides what stands in front. Waist-up figures come from one shared helper, which is why
 * tables and lecterns are painted after them to hide the lower body.
 */
#include "MotifDrawings.h"
#include "Shapes.h"

#include <QPainterPath>

using namespace shapes;

namespace drawings {

namespace {

// A person from the waist up: a round head over rounded shoulders.
void person(QPainter &p, const QPointF &at, qreal size, const QColor &body, const QColor &skin,
            const QColor &hair)
{
    // Offsets scale with size: the figure reaches from 0.86 size above at.y to 0.8 size below it.
    // With at (70, 170) and size 90, the body covers x 20.5 to 119.5 and y 161 to 242.
    rect(p, {at.x() - size * 0.55, at.y() - size * 0.1, size * 1.1, size * 0.9}, body, size * 0.4);
    circle(p, {at.x(), at.y() - size * 0.45}, size * 0.34, skin);
    // Covers the crown of the head, so it must follow the head circle; it ends just above the
    // eyes.
    ellipse(p, {at.x() - size * 0.36, at.y() - size * 0.86, size * 0.72, size * 0.36}, hair);
    circle(p, {at.x() - size * 0.12, at.y() - size * 0.45}, size * 0.04, hair);
    circle(p, {at.x() + size * 0.12, at.y() - size * 0.45}, size * 0.04, hair);
    arc(p, {at.x(), at.y() - size * 0.42}, size * 0.14, 200, 140, hair, size * 0.04);
}

// Changing this does not affect microphones(), which spells out the same colour itself.
const QColor skin(246, 206, 170);

} // namespace

void friends(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // two people side by side, a heart between them
    person(p, {70, 170}, 90, c.accent, skin, c.detail);
    person(p, {170, 170}, 90, c.accent2, skin.darker(108), QColor(120, 72, 40));
    QPainterPath heart;
    // Starts at the lower tip, climbs the left lobe to the notch at (120, 58) and returns down the
    // right, closing itself.
    heart.moveTo(120, 92);
    heart.cubicTo(92, 70, 104, 40, 120, 58);
    heart.cubicTo(136, 40, 148, 70, 120, 92);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 84, 100));
    p.drawPath(heart);
}

void meeting(QPainter &p, const Palette &c)
{
    // three colleagues behind a table with papers and a laptop
    person(p, {50, 150}, 70, c.accent2, skin, c.detail);
    person(p, {120, 134}, 74, c.accent, skin.darker(106), QColor(90, 60, 40));
    person(p, {190, 150}, 70, c.sky.darker(130), skin, c.detail);
    // Must follow the people: their bodies reach y 206 at the sides and about 193 in the middle,
    // and the table hides what lies below 180.
    rect(p, {0, 180, 240, 60}, c.detail.lighter(150), 10);
    rect(p, {0, 180, 240, 12}, c.detail.lighter(175), 6);
    rect(p, {30, 166, 44, 16}, c.paper, 2);
    rect(p, {96, 150, 54, 34}, c.detail, 4);
    rect(p, {100, 154, 46, 26}, c.sky.lighter(110), 2);
    rect(p, {170, 168, 40, 12}, c.paper.darker(105), 2);
}

void nameBadge(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 200);
    // a person wearing a big name badge, a speech bubble saying hello
    person(p, {96, 200}, 130, c.accent, skin, c.detail);
    rect(p, {70, 196, 70, 40}, c.paper, 6);
    rect(p, {70, 196, 70, 12}, c.accent2, 6);
    rect(p, {78, 216, 40, 5}, c.detail, 2);
    rect(p, {78, 226, 54, 5}, c.detail.lighter(150), 2);
    rect(p, {150, 40, 84, 56}, c.paper, 20);
    polygon(p, {{164, 90}, {180, 90}, {160, 110}}, c.paper);
    for (int i = 0; i < 3; ++i)
        circle(p, {172.0 + i * 20, 68}, 6, c.accent);
}

void faces(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 220);
    // a happy, a sad and a surprised face
    const QColor yellow(250, 210, 80);
    struct Face
    {
        QPointF at;
        qreal r;
        // 0 is happy, 1 is sad and blue instead of yellow, any other value is surprised.
        int mood;
    };
    for (const Face &f :
         {Face{{60, 180}, 46, 1}, Face{{170, 170}, 56, 0}, Face{{110, 86}, 40, 2}}) {
        circle(p, f.at, f.r, f.mood == 1 ? QColor(150, 190, 240) : yellow);
        circle(p, f.at + QPointF(-f.r * 0.35, -f.r * 0.2), f.r * 0.1, c.detail);
        circle(p, f.at + QPointF(f.r * 0.35, -f.r * 0.2), f.r * 0.1, c.detail);
        if (f.mood == 0) {
            arc(p, f.at + QPointF(0, f.r * 0.05), f.r * 0.5, 200, 140, c.detail, f.r * 0.1);
        } else if (f.mood == 1) {
            // The centre lies below the mouth, so the upper part of the circle forms a frown: with
            // r 46 at y 180 the centre is at 212.2 and the curve peaks at 193.8.
            arc(p, f.at + QPointF(0, f.r * 0.7), f.r * 0.4, 30, 120, c.detail, f.r * 0.1);
        } else {
            circle(p, f.at + QPointF(0, f.r * 0.35), f.r * 0.18, c.detail);
        }
    }
}

void lectern(QPainter &p, const Palette &c)
{
    shadow(p, {120, 240}, 200);
    // a speaker at a lectern with a microphone
    person(p, {120, 112}, 96, c.detail.lighter(130), skin, c.detail);
    polygon(p, {{50, 130}, {190, 130}, {172, 240}, {68, 240}}, c.accent);
    rect(p, {44, 124, 152, 14}, c.accent.darker(115), 4);
    rect(p, {100, 170, 40, 26}, c.accent2, 4);
    line(p, {150, 126}, {136, 88}, c.detail, 4);
    ellipse(p, {128, 74, 16, 22}, c.detail);
}

void microphones(QPainter &p, const Palette &c)
{
    // a speaker behind a table crowded with microphones, camera flashes
    for (const QPointF at : {QPointF(30, 40), QPointF(214, 30), QPointF(200, 96)})
        polygon(p,
                {at + QPointF(0, -14), at + QPointF(4, -4), at + QPointF(14, 0), at + QPointF(4, 4),
                 at + QPointF(0, 14), at + QPointF(-4, 4), at + QPointF(-14, 0),
                 at + QPointF(-4, -4)},
                c.paper);
    person(p, {120, 120}, 100, c.detail.lighter(120), QColor(246, 206, 170), c.detail);
    rect(p, {0, 190, 240, 50}, c.accent, 6);
    // The loop below indexes this up to 4, so the number of labels and of microphones must change
    // together.
    const QColor labels[] = {c.accent2, c.paper, QColor(226, 78, 72), c.sky.darker(120),
                             c.accent2.darker(120)};
    for (int i = 0; i < 5; ++i) {
        const qreal x = 36 + i * 42;
        const qreal top = 134 + (i % 2) * 14;
        // Heads sit a quarter of the way towards x 120, so the stems lean inwards: x 36 puts the
        // head at 57, x 204 at 183.
        line(p, {x, 196}, {x + (120 - x) * 0.25, top + 18}, c.detail, 5);
        ellipse(p, {x + (120 - x) * 0.25 - 11, top - 6, 22, 28}, QColor(60, 60, 70));
        rect(p, {x + (120 - x) * 0.25 - 12, top + 14, 24, 12}, labels[i], 3);
    }
}

} // namespace drawings
