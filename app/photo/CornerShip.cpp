/*
 * Turns touch points into steps for the crop frame; press must come first to set the point drag
 * measures from.
 */
#include "CornerShip.h"

#include <cmath>

CornerShip::CornerShip(int quadrant, QObject *parent) : QObject(parent), m_quadrant(quadrant) {}

void CornerShip::press(const QPointF &point)
{
    m_last = point;
}

void CornerShip::drag(const QPointF &point)
{
    const QPointF d = point - m_last;
    if (std::abs(d.x()) > StepThreshold || std::abs(d.y()) > StepThreshold) {
        // The reference moves only with a raised step, so small moves add up: from x 0, 4 raises
        // nothing and 8 raises a step of 8.
        m_last = point;
        emit select_panel_move(m_quadrant, d);
    }
}
