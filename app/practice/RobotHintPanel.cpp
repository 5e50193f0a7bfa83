/*
 * Scales the hint popup's geometry and keeps its open flag, telling the view when either changes.
 * Factors multiply the current values and so accumulate: 0.5 applied twice takes the 1200-wide
 * panel to 300.
 */
#include "RobotHintPanel.h"

#include "QXAIRobot.h"
#include "RobotItem.h"

#include <cmath>

RobotHintPanel::RobotHintPanel(QObject *parent)
    : QObject(parent), m_bubble(new RobotItem(this)), m_robot(new QXAIRobot(this))
{
}

void RobotHintPanel::updateSize(double viewScale)
{
    // A zero or NaN factor would stick, since no later multiplication could restore the geometry.
    if (!std::isfinite(viewScale) || viewScale <= 0) {
        return;
    }
    m_viewScale *= viewScale;
    m_transparent = true;
    m_resizable = true;
    m_position *= viewScale;
    m_size *= viewScale;
    m_bubblePosition *= viewScale;
    m_bubbleScale *= viewScale;
    m_robotPosition *= viewScale;
    m_robotScale *= viewScale;
    emit geometryChanged();
}

void RobotHintPanel::openPanel()
{
    if (!m_open) {
        m_open = true;
        emit openChanged();
    }
}

void RobotHintPanel::closePanel()
{
    if (m_open) {
        m_open = false;
        emit openChanged();
    }
}
