/*
 * Paints the whole robot in one pass, from back to front, at fixed coordinates mirrored around x =
 * 512. Later shapes hide the joints of earlier ones, so the order of the blocks matters. The
 * background is left as it was, and a caller wanting another size has to scale the painter.
 */
#include "RobotPainter.h"

#include "Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

void RobotPainter::paint(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Ground shadow.
    QRadialGradient shadow(QPointF(512, 972), 300);
    shadow.setColorAt(0, QColor(0, 60, 40, 70));
    shadow.setColorAt(1, QColor(0, 60, 40, 0));
    p.setBrush(shadow);
    p.drawEllipse(QPointF(512, 972), 300, 40);

    // Body.
    QLinearGradient bodyShade(0, 720, 0, 980);
    bodyShade.setColorAt(0, Palette::brandLight);
    bodyShade.setColorAt(1, Palette::brandGreen);
    p.setBrush(bodyShade);
    // The top at 712 disappears behind the head, whose rim reaches down to 782, so no neck is
    // needed.
    p.drawRoundedRect(QRectF(322, 712, 380, 250), 120, 120);
    p.setBrush(Palette::robotWhite);
    p.drawEllipse(QPointF(512, 852), 92, 76);
    p.setBrush(Palette::brandGreen);
    p.drawEllipse(QPointF(512, 852), 34, 34);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(500, 840), 10, 10);
    // Little arms.
    p.setBrush(Palette::brandGreen);
    // Each arm overlaps the side of the body by 30.
    p.drawEllipse(QPointF(300, 830), 52, 70);
    p.drawEllipse(QPointF(724, 830), 52, 70);

    // Antenna.
    p.setPen(QPen(Palette::brandDark, 18, Qt::SolidLine, Qt::RoundCap));
    // The bulb covers the upper end of the rod, and the head, painted later, covers its foot.
    p.drawLine(QPointF(512, 160), QPointF(512, 90));
    p.setPen(Qt::NoPen);
    QRadialGradient bulb(QPointF(500, 68), 46);
    bulb.setColorAt(0, Palette::robotGlow);
    bulb.setColorAt(1, Palette::brandGreen);
    p.setBrush(bulb);
    p.drawEllipse(QPointF(512, 76), 40, 40);

    // Ears.
    for (const double x : {170.0, 854.0}) {
        p.setBrush(Palette::brandGreen);
        // The head's rim starts at x = 180 and hides the inner part of this ear, which spans 104
        // to 236; the other ear mirrors it.
        p.drawEllipse(QPointF(x, 470), 66, 86);
        p.setBrush(Palette::brandLight);
        p.drawEllipse(QPointF(x + (x < 512 ? -6 : 6), 470), 34, 48);
    }

    // Head: a white ball with a green rim.
    QRadialGradient head(QPointF(440, 330), 430);
    head.setColorAt(0, Qt::white);
    head.setColorAt(0.7, Palette::robotWhite);
    head.setColorAt(1, QColor(0xd5, 0xe8, 0xe0));
    p.setBrush(Palette::brandGreen);
    // The green ellipse is larger and 8 lower than the white one, which leaves a rim 10 wide at
    // the top, 16 at the sides and 26 at the bottom.
    p.drawEllipse(QPointF(512, 470), 332, 312);
    p.setBrush(head);
    p.drawEllipse(QPointF(512, 462), 316, 294);

    // Visor.
    QPainterPath visor;
    visor.addRoundedRect(QRectF(262, 318, 500, 310), 150, 150);
    QLinearGradient visorShade(0, 318, 0, 628);
    visorShade.setColorAt(0, Palette::robotVisor.lighter(130));
    visorShade.setColorAt(1, Palette::robotVisor);
    p.fillPath(visor, visorShade);
    // A glint on the glass.
    p.setPen(QPen(QColor(255, 255, 255, 60), 16, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(300, 340, 200, 160), 100 * 16, 60 * 16);
    p.setPen(Qt::NoPen);

    // Glowing eyes, a little arched, and a smile.
    for (const double x : {410.0, 614.0}) {
        QRadialGradient glow(QPointF(x, 450), 90);
        glow.setColorAt(0, QColor(0x6d, 0xff, 0xc8, 120));
        glow.setColorAt(1, QColor(0x6d, 0xff, 0xc8, 0));
        p.setBrush(glow);
        // The ellipse has the gradient's radius, so the glow reaches full transparency right at
        // its edge.
        p.drawEllipse(QPointF(x, 450), 90, 90);
        p.setBrush(Palette::robotGlow);
        // A corner radius of half the width turns the rectangle into an upright capsule.
        p.drawRoundedRect(QRectF(x - 38, 400, 76, 100), 38, 38);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(QPointF(x + 12, 424), 13, 13);
    }
    p.setPen(QPen(Palette::robotGlow, 20, Qt::SolidLine, Qt::RoundCap));
    // Runs from 200 to 340 degrees, evenly around the lowest point at 270.
    p.drawArc(QRectF(452, 500, 120, 80), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);

    // Cheeks.
    p.setBrush(QColor(0xff, 0x9a, 0xa2, 150));
    p.drawEllipse(QPointF(296, 664), 36, 20);
    p.drawEllipse(QPointF(728, 664), 36, 20);
}
