/*
 * Paints a landscape from back to front: sky, sun, clouds, two hills, a flat strip of ground and a
 * scatter of dots. Positions and sizes scale mostly with the picture, and the random parts draw
 * from one generator started with the caller's seed. Adding or removing a draw therefore changes
 * everything placed after it.
 */
#include "Backdrop.h"

#include "Shapes.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRandomGenerator>

// The ground fills the lowest 14 percent: a picture 500 high has its line at 430.
qreal groundLine(const QSize &size)
{
    return size.height() * 0.86;
}

namespace {

// The phase shifts only the inner control points, so the outline still runs from edge to edge. The
// shape reaches the bottom of the picture, leaving no gap beneath.
void hill(QPainter &p, const QSize &size, qreal top, qreal crest, qreal phase, const QColor &c)
{
    const qreal w = size.width();
    QPainterPath path;
    path.moveTo(0, size.height());
    path.lineTo(0, top + crest * 0.5);
    path.cubicTo(w * (0.2 + phase), top - crest, w * (0.45 + phase), top + crest, w * 0.7, top);
    path.cubicTo(w * 0.85, top - crest * 0.6, w * 0.95, top, w, top - crest * 0.2);
    path.lineTo(w, size.height());
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
}

} // namespace

// With clearTopLeft the sun's centre stays right of 0.55 of the width instead of 0.1; clouds are
// not held back.
void drawBackdrop(QPainter &p, const QSize &size, const Palette &c, std::uint32_t seed,
                  bool clearTopLeft)
{
    QRandomGenerator random(seed);
    const auto between = [&](qreal low, qreal high) {
        return low + (high - low) * random.generateDouble();
    };
    const qreal w = size.width();
    const qreal h = size.height();

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, c.sky);
    sky.setColorAt(1, c.skyLight);
    p.fillRect(QRectF(0, 0, w, h), sky);

    // a large soft sun and rings of light
    const QPointF sun(between(clearTopLeft ? 0.55 : 0.1, 0.9) * w, between(0.12, 0.3) * h);
    // Painted from large to small, so the translucent rings add up toward the opaque disc.
    shapes::circle(p, sun, h * 0.22, QColor(255, 255, 255, 50));
    shapes::circle(p, sun, h * 0.14, QColor(255, 255, 255, 70));
    shapes::circle(p, sun, h * 0.08, QColor::fromHsl(45, 235, 190));

    for (int i = 0; i < 3; ++i)
        shapes::cloud(p, {between(0.05, 0.95) * w, between(0.1, 0.42) * h}, between(40, 80),
                      QColor(255, 255, 255, 190));

    const qreal ground = groundLine(size);
    // The farther, lighter hill comes first, so that the nearer one overlaps it.
    hill(p, size, ground - h * 0.2, h * between(0.05, 0.12), between(-0.1, 0.1),
         c.ground.lighter(112));
    hill(p, size, ground - h * 0.06, h * between(0.03, 0.07), between(-0.1, 0.1), c.ground);
    shapes::rect(p, QRectF(0, ground, w, h - ground), c.groundDark);

    // a scatter of small round shapes over the hills
    for (int i = 0; i < 14; ++i) {
        const QPointF at(between(0, 1) * w, between(0.62, 0.98) * h);
        shapes::circle(p, at, between(3, 7), QColor(255, 255, 255, 60));
    }
}
