/*
 * Paints the teacher in two separate steps: the body with hair, clothes and an empty face, and the
 * eyes at a given openness. The body goes first, because the eyes belong on top of the face, and
 * neither step draws a mouth. The body's helpers work from back to front on a canvas whose middle
 * line is x = 360. They share the painter's state: each expects no pen on entry and leaves none
 * behind, and outlines rely on the brush being empty.
 */
#include "TeacherPainter.h"

#include "Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Runs clockwise from the top of the forehead at 168 to the chin at 478 and back. The left half
// mirrors the right around x = 360, so a changed point needs its partner changed too: 490 pairs
// with 230, 440 with 280.
QPainterPath facePath()
{
    QPainterPath face;
    face.moveTo(360, 168);
    face.cubicTo(432, 168, 488, 212, 490, 292);
    face.cubicTo(492, 350, 474, 400, 440, 438);
    face.cubicTo(412, 468, 386, 478, 360, 478);
    face.cubicTo(334, 478, 308, 468, 280, 438);
    face.cubicTo(246, 400, 228, 350, 230, 292);
    face.cubicTo(232, 212, 288, 168, 360, 168);
    return face;
}

void paintBackHair(QPainter &p)
{
    // A rounded crown and a bob that falls to the shoulders, its ends
    // curling in below the jaw.
    QPainterPath back;
    back.moveTo(360, 100);
    back.cubicTo(462, 98, 532, 168, 536, 270);
    back.cubicTo(540, 360, 528, 430, 546, 500);
    back.cubicTo(556, 540, 530, 566, 492, 560);
    back.cubicTo(466, 556, 452, 540, 446, 520);
    // This edge crosses behind the neck, rising to about 494 in the middle. The neck is painted
    // later and covers it there.
    back.cubicTo(430, 486, 290, 486, 274, 520);
    back.cubicTo(268, 540, 254, 556, 228, 560);
    back.cubicTo(190, 566, 164, 540, 174, 500);
    back.cubicTo(192, 430, 180, 360, 184, 270);
    back.cubicTo(188, 168, 258, 98, 360, 100);
    QLinearGradient shade(0, 100, 0, 570);
    shade.setColorAt(0, Palette::hair);
    shade.setColorAt(1, Palette::hairShade);
    p.fillPath(back, shade);
    // The inner side of the curls, a shade darker.
    p.setBrush(Palette::hairShade);
    p.drawEllipse(QPointF(468, 528), 22, 16);
    p.drawEllipse(QPointF(252, 528), 22, 16);
    // The torso strokes its collar with drawPath, which would also fill it if a brush were still
    // set.
    p.setBrush(Qt::NoBrush);
}

void paintTorso(QPainter &p)
{
    // Neck with the chin's shadow.
    QPainterPath neck;
    // The neck starts at 440, well above the chin, so that the face painted later overlaps it
    // without a gap.
    neck.moveTo(322, 440);
    neck.lineTo(322, 560);
    neck.cubicTo(340, 578, 380, 578, 398, 560);
    neck.lineTo(398, 440);
    neck.closeSubpath();
    p.fillPath(neck, Palette::skinShade);
    QPainterPath chinShadow;
    chinShadow.moveTo(322, 462);
    // The middle of this curve lies at 487.5 (a quarter of 462 plus three quarters of 496), so
    // about 9 units of shadow show below the chin.
    chinShadow.cubicTo(340, 496, 380, 496, 398, 462);
    chinShadow.lineTo(398, 440);
    chinShadow.lineTo(322, 440);
    chinShadow.closeSubpath();
    p.fillPath(chinShadow, Palette::skinDeep);

    // Blouse.
    QPainterPath blouse;
    blouse.moveTo(250, 566);
    blouse.cubicTo(290, 548, 320, 540, 330, 536);
    // The neckline drops to a point at (360, 604), where both collar halves end as well.
    blouse.lineTo(360, 604);
    blouse.lineTo(390, 536);
    blouse.cubicTo(400, 540, 430, 548, 470, 566);
    blouse.lineTo(500, 720);
    blouse.lineTo(220, 720);
    blouse.closeSubpath();
    p.fillPath(blouse, Palette::blouse);

    // Collar points.
    QPainterPath collar;
    collar.moveTo(326, 532);
    collar.lineTo(360, 604);
    collar.lineTo(318, 600);
    collar.lineTo(300, 556);
    collar.closeSubpath();
    QPainterPath collarRight;
    collarRight.moveTo(394, 532);
    collarRight.lineTo(360, 604);
    collarRight.lineTo(402, 600);
    collarRight.lineTo(420, 556);
    collarRight.closeSubpath();
    p.fillPath(collar, Palette::blouseShade);
    p.fillPath(collarRight, Palette::blouseShade);
    p.setPen(QPen(QColor(0xd0, 0xd4, 0xd0), 2));
    p.drawPath(collar);
    p.drawPath(collarRight);
    p.setPen(Qt::NoPen);

    // Cardigan: two fronts over the shoulders.
    QLinearGradient green(0, 540, 0, 720);
    green.setColorAt(0, Palette::brandLight);
    green.setColorAt(1, Palette::brandGreen);
    QPainterPath left;
    left.moveTo(290, 552);
    left.cubicTo(220, 566, 150, 586, 118, 640);
    left.cubicTo(100, 670, 94, 700, 92, 720);
    // The inner edges run from 300 and 420 at height 640 to 322 and 398 at the hem, so the blouse
    // shows in a narrowing gap between the fronts.
    left.lineTo(322, 720);
    left.lineTo(300, 640);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(430, 552);
    right.cubicTo(500, 566, 570, 586, 602, 640);
    right.cubicTo(620, 670, 626, 700, 628, 720);
    right.lineTo(398, 720);
    right.lineTo(420, 640);
    right.closeSubpath();
    p.fillPath(left, green);
    p.fillPath(right, green);
    // Soft shade along the cardigan's inner edges and the arms.
    p.setPen(QPen(Palette::brandDark, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(300, 642), QPointF(320, 716));
    p.drawLine(QPointF(420, 642), QPointF(400, 716));
    p.setPen(QPen(QColor(0, 0x86, 0x5a, 110), 5, Qt::SolidLine, Qt::RoundCap));
    // Spans 90 to 160 degrees, and the arc for the other arm 20 to 90, which is its mirror image.
    p.drawArc(QRectF(118, 640, 90, 160), 90 * 16, 70 * 16);
    p.drawArc(QRectF(512, 640, 90, 160), 20 * 16, 70 * 16);
    p.setPen(Qt::NoPen);
    // Buttons.
    p.setBrush(QColor(0xf4, 0xf1, 0xe6));
    p.drawEllipse(QPointF(314, 672), 6, 6);
    p.drawEllipse(QPointF(322, 708), 6, 6);
    p.setBrush(Qt::NoBrush);
}

// Painted before the face, which then hides the inner part of each ear.
void paintEars(QPainter &p)
{
    for (const double x : {231.0, 489.0}) {
        p.setBrush(Palette::skinShade);
        p.drawEllipse(QPointF(x, 336), 15, 26);
        p.setBrush(Palette::skinDeep);
        p.drawEllipse(QPointF(x + (x < 360 ? 3 : -3), 338), 6, 13);
        // A small green earring.
        p.setBrush(Palette::brandGreen);
        // At this height the face ends about 118 from the middle line, while the earring begins
        // 121 from it, so it stays visible beside the cheek.
        p.drawEllipse(QPointF(x + (x < 360 ? 2 : -2), 372), 6, 6);
        p.setBrush(QColor(255, 255, 255, 170));
        // The offsets differ so that the glint sits 2 left of the earring's centre on both sides,
        // as if from one light.
        p.drawEllipse(QPointF(x + (x < 360 ? 0 : -4), 370), 2, 2);
    }
    p.setBrush(Qt::NoBrush);
}

void paintFace(QPainter &p)
{
    const QPainterPath face = facePath();
    QRadialGradient skin(QPointF(350, 300), 230);
    skin.setColorAt(0, Palette::skin);
    // The skin keeps one tone up to 172.5 from the gradient's centre. The chin is about 178 away,
    // so shading only begins there.
    skin.setColorAt(0.75, Palette::skin);
    skin.setColorAt(1, Palette::skinShade);
    p.fillPath(face, skin);

    // Cheeks.
    for (const double x : {286.0, 434.0}) {
        QRadialGradient blush(QPointF(x, 388), 30);
        QColor c = Palette::blush;
        c.setAlpha(110);
        blush.setColorAt(0, c);
        // Keeping the colour and changing only its alpha lets the blush fade out without a tint.
        // The fade ends at radius 30, inside the square of half width 32, so no edge of the square
        // shows.
        c.setAlpha(0);
        blush.setColorAt(1, c);
        p.fillRect(QRectF(x - 32, 356, 64, 64), blush);
    }

    // Nose: a soft shadow and a tiny tip.
    p.setPen(QPen(Palette::skinDeep, 3.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath nose;
    nose.moveTo(366, 336);
    nose.cubicTo(370, 352, 372, 362, 364, 370);
    p.drawPath(nose);
    p.setPen(QPen(Palette::skinDeep, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(344, 362, 18, 10), 200 * 16, 110 * 16);
    p.setPen(Qt::NoPen);

    // Brows, softly arched.
    p.setPen(QPen(Palette::brow, 7, Qt::SolidLine, Qt::RoundCap));
    QPainterPath leftBrow;
    leftBrow.moveTo(276, 280);
    leftBrow.cubicTo(292, 266, 318, 264, 338, 272);
    QPainterPath rightBrow;
    rightBrow.moveTo(444, 280);
    rightBrow.cubicTo(428, 266, 402, 264, 382, 272);
    p.drawPath(leftBrow);
    p.drawPath(rightBrow);
    p.setPen(Qt::NoPen);
}

// Painted after the face, because it has to cover the top of the forehead.
void paintFrontHair(QPainter &p)
{
    // A side part left of centre: a long fringe sweeps to the right temple,
    // a short one to the left, and the forehead shows between them.
    QPainterPath hair;
    hair.moveTo(332, 112);
    hair.cubicTo(430, 102, 510, 150, 526, 246);
    hair.cubicTo(534, 300, 528, 350, 516, 400);
    hair.cubicTo(506, 350, 498, 306, 484, 274);
    // The inner edge peaks at (338, 184), which is the parting, 22 left of the middle. From there
    // the two sides of the fringe fall to points at height 400.
    hair.cubicTo(450, 236, 392, 206, 338, 184);
    hair.cubicTo(306, 206, 270, 236, 248, 280);
    hair.cubicTo(238, 320, 232, 360, 222, 400);
    hair.cubicTo(202, 340, 198, 280, 212, 226);
    hair.cubicTo(230, 160, 272, 118, 332, 112);
    QLinearGradient shade(0, 104, 0, 400);
    shade.setColorAt(0, Palette::hairShine);
    shade.setColorAt(0.3, Palette::hair);
    shade.setColorAt(1, Palette::hairShade);
    p.fillPath(hair, shade);

    // A few soft strands along the sweep, and the shine on the crown.
    p.setPen(QPen(QColor(0x24, 0x17, 0x14, 150), 2.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath strand;
    strand.moveTo(346, 150);
    strand.cubicTo(400, 170, 448, 200, 480, 252);
    p.drawPath(strand);
    QPainterPath strand2;
    strand2.moveTo(322, 150);
    strand2.cubicTo(292, 178, 268, 214, 252, 262);
    p.drawPath(strand2);
    p.setPen(QPen(QColor(0x8a, 0x66, 0x58, 140), 9, Qt::SolidLine, Qt::RoundCap));
    QPainterPath shine;
    shine.moveTo(376, 128);
    shine.cubicTo(420, 130, 458, 148, 480, 176);
    p.drawPath(shine);
    p.setPen(Qt::NoPen);
}

} // namespace

// The order is the layering: hair behind the neck, ears under the face, fringe over everything.
// The first helper also clears the brush for those after it.
void TeacherPainter::paintBody(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    paintBackHair(p);
    paintTorso(p);
    paintEars(p);
    paintFace(p);
    paintFrontHair(p);
}

// An openness of 1 is a fully open eye, and 0.08 or less is drawn as closed, with a lash line
// only. Blinking needs nothing but this value to change.
void TeacherPainter::paintEyes(QPainter &p, double openness)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const QPointF centre : {LeftEye, RightEye}) {
        const bool left = centre.x() < 360;
        const double halfWidth = 29;
        const double upper = 22 * openness; // lid height above the centre line
        const double lower = 13 * openness;
        if (openness > 0.08) {
            QPainterPath eye;
            eye.moveTo(centre.x() - halfWidth, centre.y() + 2);
            // The middle of the curve gets three quarters of the control offset, and 0.75 * 1.3 is
            // close to 1, so the lid peaks near the intended height: about 21 above the centre
            // when fully open.
            eye.cubicTo(centre.x() - halfWidth * 0.6, centre.y() - upper * 1.3,
                        centre.x() + halfWidth * 0.6, centre.y() - upper * 1.3,
                        centre.x() + halfWidth, centre.y() + 2);
            eye.cubicTo(centre.x() + halfWidth * 0.5, centre.y() + lower * 1.25,
                        centre.x() - halfWidth * 0.5, centre.y() + lower * 1.25,
                        centre.x() - halfWidth, centre.y() + 2);
            p.fillPath(eye, Palette::eyeWhite);
            p.save();
            // The iris keeps its size at every openness, and the clip lets the lids cut it off.
            p.setClipPath(eye);
            // Iris, pupil and two catch-lights.
            const QPointF irisCentre(centre.x() + (left ? 2 : -2), centre.y() - 1);
            QRadialGradient iris(irisCentre, 17);
            iris.setColorAt(0, Palette::irisLight);
            iris.setColorAt(0.8, Palette::iris);
            iris.setColorAt(1, Palette::pupil);
            p.setBrush(iris);
            p.drawEllipse(irisCentre, 17.5, 18.5);
            p.setBrush(Palette::pupil);
            p.drawEllipse(irisCentre, 8.5, 9);
            p.setBrush(QColor(255, 255, 255, 235));
            p.drawEllipse(irisCentre + QPointF(5, -6), 4.5, 4.5);
            p.setBrush(QColor(255, 255, 255, 150));
            p.drawEllipse(irisCentre + QPointF(-5, 6), 2.2, 2.2);
            // The upper lid's soft shadow on the eye.
            p.setBrush(QColor(0x8a, 0x5a, 0x4a, 60));
            // The lower edge follows the lid: fully open it lies 19.8 above the centre, leaving a
            // strip about 1 high under the lid's peak.
            p.drawRect(QRectF(centre.x() - 30, centre.y() - 40, 60, 40 - upper * 0.9));
            p.restore();
            // The lash lines below are open paths, which drawPath would fill with a brush still
            // set.
            p.setBrush(Qt::NoBrush);
        }
        // Upper lash line, thicker at the outer corner, with a flick.
        QPainterPath lid;
        // The negative lift puts the controls below the centre, so a closed lid sags to about 5
        // under it instead of arching.
        const double lidLift = openness > 0.08 ? upper * 1.3 : -6;
        lid.moveTo(centre.x() - halfWidth - 2, centre.y() + 3);
        lid.cubicTo(centre.x() - halfWidth * 0.6, centre.y() - lidLift,
                    centre.x() + halfWidth * 0.6, centre.y() - lidLift, centre.x() + halfWidth + 2,
                    centre.y() + 3);
        p.setPen(QPen(Palette::lash, openness > 0.08 ? 5 : 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(lid);
        const double outer = left ? -1 : 1;
        const QPointF corner(centre.x() + outer * (halfWidth + 1), centre.y() + 1);
        // The flick goes 8 outward and 7 up, with the sign of outer mirroring it for the other
        // eye.
        p.drawLine(corner, corner + QPointF(outer * 8, -7));
        if (openness > 0.08) {
            // A faint lower lash line.
            p.setPen(QPen(QColor(0x6b, 0x48, 0x3e, 130), 2, Qt::SolidLine, Qt::RoundCap));
            QPainterPath lowerLid;
            lowerLid.moveTo(centre.x() - halfWidth * 0.8, centre.y() + lower * 0.9);
            // At full openness its middle lies about 14.6 below the centre, some 2 under the edge
            // of the eye.
            lowerLid.cubicTo(centre.x() - halfWidth * 0.3, centre.y() + lower * 1.2,
                             centre.x() + halfWidth * 0.3, centre.y() + lower * 1.2,
                             centre.x() + halfWidth * 0.8, centre.y() + lower * 0.9);
            p.drawPath(lowerLid);
        }
        // The next eye's iris and catch-lights must be drawn without an outline.
        p.setPen(Qt::NoPen);
    }
}
