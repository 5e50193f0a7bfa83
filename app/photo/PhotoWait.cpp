/*
 * Sets the wait panel's visibility on every call, but runs the callback only when the waiting
 * state turns.
 */
#include "PhotoWait.h"

#include "WaitPanel.h"

#include <utility>

PhotoWait::PhotoWait(WaitPanel *panel, std::function<void()> changed)
    : m_panel(panel), m_changed(std::move(changed))
{
}

void PhotoWait::setWaiting(bool waiting)
{
    m_panel->setVisible(waiting);
    if (m_waiting == waiting) {
        return;
    }
    m_waiting = waiting;
    m_changed();
}
