/*
 * Tracks a waiting flag and whether the panel is in view, signalling on changes only.
 */
#include "EndPanel.h"

EndPanel::EndPanel(QObject *parent) : QObject(parent) {}

void EndPanel::displayWait()
{
    if (!m_waiting) {
        m_waiting = true;
        emit waitingChanged();
    }
}

void EndPanel::hideWait()
{
    if (m_waiting) {
        m_waiting = false;
        emit waitingChanged();
    }
}

void EndPanel::reportPosition(double positionY, bool inView)
{
    m_positionY = positionY;
    // The position is stored silently while the view state holds; scroll_end_reached needs a fresh
    // entry.
    if (inView == m_inView) {
        return;
    }
    m_inView = inView;
    emit inViewChanged();
    if (inView) {
        emit scroll_end_reached(positionY);
    }
}
