/*
 * Paints one mouth by laying parts over each other: the dark opening with tongue and teeth clipped
 * inside it, then both lips, then whatever rests on the lips, and the contour last. The numbers of
 * the shape are first turned into an outline of two corners, a top and a bottom. openingEdge turns
 * that outline into curves, and the opening and the lips use the same curves, so they meet without
 * a gap. An opening of 0.6 or less counts as closed and gets a seam instead of an interior.
 */
#include "MouthPainter.h"

#include "Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Y grows downward, so top is the smaller number. Both corners sit at one height, which
// openingEdge takes as the base line of its curves.
struct Outline
{
    QPointF left, right;
    double top, bottom;   // of the opening
    double controlSpread; // how far the opening's controls reach toward the corners
};

// The curve along the top (upper = true) or the bottom of the opening.
void openingEdge(QPainterPath &path, const Outline &o, double cx, bool upper, bool forward)
{
    // The path must already stand at the edge's starting corner, left when forward and right when
    // not, because cubicTo continues from the current point.
    const double y = upper ? o.top : o.bottom;
    const double half = (o.right.x() - o.left.x()) / 2;
    // A cubic reaches three quarters of its controls' offset.
    const double pull = (y - o.left.y()) * 4.0 / 3.0;
    // With viseme 1 the corners lie 0.9 above the centre and the top 9.24 above it. The pull is
    // -8.34 * 4 / 3 = -11.12, and three quarters of that brings the middle of the curve exactly to
    // the top.
    const QPointF c1(cx - half * o.controlSpread, o.left.y() + pull);
    const QPointF c2(cx + half * o.controlSpread, o.right.y() + pull);
    if (forward) {
        path.cubicTo(c1, c2, o.right);
    } else {
        // Swapping the controls traces the same curve backwards, so the opening closes into a
        // loop.
        path.cubicTo(c2, c1, o.left);
    }
}

} // namespace

void MouthPainter::paint(QPainter &p, const QPointF &centre, const MouthShape &s)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double cx = centre.x();
    const double cy = centre.y();

    const double halfWidth = s.halfWidth + s.pressed * 2;
    const double lift = s.smile * 4.5;
    Outline o;
    o.left = QPointF(cx - halfWidth, cy - lift);
    o.right = QPointF(cx + halfWidth, cy - lift);
    // A full bite takes away 60% of the opening: viseme 18 asks for 5 and gets 2. The lower bound
    // keeps a negative opening from turning the outline inside out.
    const double open = std::max(0.0, s.open * (1 - s.bite * 0.6));
    // The lower lip travels further than the upper: an opening of 22 goes 9.24 up and 12.76 down.
    o.top = cy - open * 0.42;
    o.bottom = cy + open * 0.58;
    o.controlSpread = 0.55 + 0.4 * s.round;

    const double upperThickness = 8 + 4 * s.round - 3 * s.pressed;
    const double lowerThickness = 11 + 4 * s.round - 4 * s.pressed - 3 * s.bite;

    // The opening.
    QPainterPath opening;
    opening.moveTo(o.left);
    openingEdge(opening, o, cx, true, true);
    openingEdge(opening, o, cx, false, false);
    opening.closeSubpath();
    if (open > 0.6) {
        p.fillPath(opening, Palette::mouthInside);
        p.save();
        // The teeth and tongue shapes reach past the opening, and the clip trims them to the lip
        // curves. Later shapes cover earlier ones, so the raised tongue tip shows in front of the
        // upper teeth.
        p.setClipPath(opening);
        const double teethHalf = halfWidth * (0.72 - 0.2 * s.round);
        if (s.tongue > 0.01) {
            p.setBrush(Palette::tongue);
            p.drawEllipse(QPointF(cx, o.bottom + 2), halfWidth * 0.62, open * 0.45 * s.tongue + 2);
        }
        if (s.upperTeeth > 0.01) {
            const double h = std::min(9.0, open * 0.45) * s.upperTeeth + 1;
            p.setBrush(Palette::teeth);
            p.drawRoundedRect(QRectF(cx - teethHalf, o.top - 4, teethHalf * 2, h + 4), 3, 3);
            p.setPen(QPen(QColor(0xe6, 0xe2, 0xdc), 1));
            p.drawLine(QPointF(cx, o.top), QPointF(cx, o.top + h - 1));
            p.setPen(Qt::NoPen);
        }
        if (s.lowerTeeth > 0.01) {
            const double h = std::min(7.0, open * 0.4) * s.lowerTeeth + 1;
            p.setBrush(Palette::teeth.darker(104));
            p.drawRoundedRect(QRectF(cx - teethHalf * 0.9, o.bottom - h, teethHalf * 1.8, h + 4), 3,
                              3);
        }
        if (s.tongueTip > 0.01) {
            p.setBrush(Palette::tongue);
            const double h = open * 0.5 * s.tongueTip;
            p.drawEllipse(QPointF(cx, o.top + h * 0.5 + 4), halfWidth * 0.3, h * 0.6 + 1);
        }
        // Drops the clip, without which the lips could not be painted outside the opening.
        p.restore();
    }

    // Upper lip: along the opening's top, back over a soft cupid's bow.
    QPainterPath upperLip;
    upperLip.moveTo(o.left);
    openingEdge(upperLip, o, cx, true, true);
    const double bowTop = o.top - upperThickness;
    upperLip.cubicTo(QPointF(cx + halfWidth * 0.6, bowTop + 1), QPointF(cx + 12, bowTop - 2),
                     QPointF(cx + 6, bowTop - 1));
    upperLip.quadTo(QPointF(cx, bowTop + 2.5), QPointF(cx - 6, bowTop - 1));
    upperLip.cubicTo(QPointF(cx - 12, bowTop - 2), QPointF(cx - halfWidth * 0.6, bowTop + 1),
                     o.left);
    upperLip.closeSubpath();
    p.fillPath(upperLip, Palette::lipUpper);

    // Lower lip, fuller, with a light from above.
    QPainterPath lowerLip;
    lowerLip.moveTo(o.left);
    openingEdge(lowerLip, o, cx, false, true);
    const double chinSide = o.bottom + lowerThickness;
    lowerLip.cubicTo(QPointF(cx + halfWidth * 0.7, chinSide + 1),
                     QPointF(cx + halfWidth * 0.3, chinSide + 4), QPointF(cx, chinSide + 4));
    lowerLip.cubicTo(QPointF(cx - halfWidth * 0.3, chinSide + 4),
                     QPointF(cx - halfWidth * 0.7, chinSide + 1), o.left);
    lowerLip.closeSubpath();
    QLinearGradient lowerShade(0, o.bottom, 0, chinSide + 4);
    lowerShade.setColorAt(0, Palette::lipLower.darker(108));
    lowerShade.setColorAt(0.5, Palette::lipLower);
    lowerShade.setColorAt(1, Palette::lipLower.darker(112));
    p.fillPath(lowerLip, lowerShade);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QPointF(cx + 4, o.bottom + lowerThickness * 0.55), halfWidth * 0.28,
                  lowerThickness * 0.22 + 0.5);
    // drawPath fills with the current brush, so it has to be empty before the contour is drawn
    // below.
    p.setBrush(Qt::NoBrush);

    // The upper teeth rest on the tucked lower lip (f, v).
    if (s.bite > 0.05) {
        // Drawn after the lips and unclipped, so the teeth can cover the lip: at full bite they
        // end 6 below the top, while the opening ends 2 below it.
        const double teethHalf = halfWidth * 0.62;
        const double h = 6 * s.bite;
        p.setBrush(Palette::teeth);
        p.drawRoundedRect(QRectF(cx - teethHalf, o.top - 1, teethHalf * 2, h + 1), 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
    }
    // The tongue tip between the teeth (th).
    if (s.tongueOut > 0.05 && open > 0.6) {
        p.setBrush(Palette::tongue);
        p.drawEllipse(QPointF(cx, (o.top + o.bottom) / 2 + 1), halfWidth * 0.34 * s.tongueOut,
                      std::max(2.0, open * 0.45) * s.tongueOut);
        p.setBrush(Qt::NoBrush);
    }

    // The line where the lips meet, or the rim of the opening, and the corners.
    p.setPen(QPen(Palette::lipLine, 2.2 + 1.6 * s.pressed, Qt::SolidLine, Qt::RoundCap));
    if (open <= 0.6) {
        QPainterPath seam;
        seam.moveTo(o.left);
        seam.cubicTo(QPointF(cx - halfWidth * 0.5, cy + 2.5 - lift * 0.2),
                     QPointF(cx + halfWidth * 0.5, cy + 2.5 - lift * 0.2), o.right);
        p.drawPath(seam);
    } else {
        p.setPen(QPen(QColor(0x7e, 0x2c, 0x39), 1.6));
        p.drawPath(opening);
    }
    // Soft dimples at the corners of a smile.
    if (s.smile > 0.5 && open <= 0.6) {
        p.setPen(
            QPen(QColor(0xc9, 0x8d, 0x7e, int(90 * s.smile)), 1.8, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this arc bulges left and the next one right.
        p.drawArc(QRectF(o.left.x() - 6, o.left.y() - 5, 8, 9), 120 * 16, 90 * 16);
        p.drawArc(QRectF(o.right.x() - 2, o.right.y() - 5, 8, 9), -30 * 16, 90 * 16);
    }
    p.setPen(Qt::NoPen);
}
