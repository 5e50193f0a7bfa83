/*
 * Holds back the second press of a double tap by comparing press counts and elapsed time with the
 * last leave.
 */
#include "ScreenRouter.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace {

int doubleTapInterval()
{
    const QStyleHints *hints = QGuiApplication::styleHints();
    return hints ? hints->mouseDoubleClickInterval() : 400;
}

} // namespace

bool ScreenRouter::mayLeave(const SceneNode *screen) const
{
    // A leave during press 5 stores 5: another leave within press 5 passes, press 6 must wait.
    if (screen != m_shownByLeave || !m_leftAt.isValid() || m_presses == m_pressesAtLeave) {
        return true;
    }
    return m_leftAt.elapsed() >= doubleTapInterval();
}

void ScreenRouter::noteLeft()
{
    if (!m_pressInProgress) {
        m_shownByLeave = nullptr;
        return;
    }
    m_shownByLeave = currentScreen();
    m_pressesAtLeave = m_presses;
    m_leftAt.start();
}
