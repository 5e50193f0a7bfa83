#pragma once

#include <QElapsedTimer>
#include <QString>

class SceneNode;

// What a screen needs of the window that holds it in order to leave: show
// another screen or the active tab's, and remove a screen made for one
// opening. The main window is the one implementation; a screen finds it as
// its parent.
//
// It also keeps the rule that a back pressed twice quickly leaves once: when
// a press made a screen leave, the screen that leave showed does not leave
// on a new press within a double tap's interval. A leave that follows from
// the same press (the report's "完成" leaves the practice too) is not held
// back, nor a screen shown by a leave no press made (a server's reply).
class ScreenRouter
{
public:
    virtual ~ScreenRouter() = default;

    virtual void display(const QString &sceneName) = 0;
    // Shows the screen of the tab bar's active tab.
    virtual void returnMain() = 0;
    virtual void removeScreen(SceneNode *node) = 0;
    // The visible screen of the current name, or nullptr.
    virtual SceneNode *currentScreen() const = 0;

    // Whether the screen may leave now (see above).
    bool mayLeave(const SceneNode *screen) const;
    // Called once a leave has shown the screen it went to.
    void noteLeft();

protected:
    // The implementation calls notePress() for each press of the learner (a
    // mouse button, a first touch, the back key) and noteRelease() for its
    // release (a control may act on either), before they are delivered, and
    // inputDelivered() once they have been handled.
    void notePress()
    {
        ++m_presses;
        m_pressInProgress = true;
    }
    void noteRelease() { m_pressInProgress = true; }
    void inputDelivered() { m_pressInProgress = false; }

private:
    bool m_pressInProgress = false;
    const SceneNode *m_shownByLeave = nullptr;
    quint64 m_presses = 0;
    quint64 m_pressesAtLeave = 0;
    QElapsedTimer m_leftAt;
};
