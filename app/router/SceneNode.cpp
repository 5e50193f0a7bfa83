/*
 * Holds a screen's properties and carries out its leave through the parent window, seen as a
 * ScreenRouter. The leaving flag ties the steps together: a leave or a removal sets it, canLeave()
 * refuses while it is set, and becoming visible clears it so that a kept screen can leave again.
 */
#include "SceneNode.h"

#include "ScreenRouter.h"

SceneNode::SceneNode(QObject *parent) : QObject(parent) {}

SceneNode::~SceneNode() = default;

void SceneNode::setName(const QString &name)
{
    if (m_name == name) {
        return;
    }
    m_name = name;
    setObjectName(name);
    emit nameChanged();
}

void SceneNode::setTitle(const QString &title)
{
    if (m_title == title) {
        return;
    }
    m_title = title;
    emit titleChanged();
}

void SceneNode::setVisible(bool visible)
{
    if (m_visible == visible) {
        return;
    }
    m_visible = visible;
    // Cleared before visibleChanged and onShown(), so a handler that leaves at once is not
    // refused.
    if (visible) {
        m_leaving = false;
    }
    emit visibleChanged();
    if (visible) {
        onShown();
    } else {
        onHidden();
    }
}

void SceneNode::setViewUrl(const QUrl &url)
{
    if (m_viewUrl == url) {
        return;
    }
    m_viewUrl = url;
    emit viewUrlChanged();
}

void SceneNode::setBackNodeName(const QString &name)
{
    if (m_backNodeName == name) {
        return;
    }
    m_backNodeName = name;
    emit backNodeNameChanged();
}

// mainWindow() is defined with the main window (appmain.cpp): the router
// knows the window only as a ScreenRouter.

ScreenRouter *SceneNode::screenRouter() const
{
    // A cross-cast, since QObject and ScreenRouter are unrelated types; a null parent gives
    // nullptr.
    return dynamic_cast<ScreenRouter *>(parent());
}

bool SceneNode::handleBack()
{
    return false;
}

bool SceneNode::leave()
{
    return leaveTo(m_backNodeName, Removal::Now);
}

bool SceneNode::leaveTo(const QString &name)
{
    return leaveTo(name, Removal::Now);
}

bool SceneNode::canLeave() const
{
    const ScreenRouter *router = screenRouter();
    return !m_leaving && router && router->mayLeave(this);
}

bool SceneNode::leaveTo(const QString &name, Removal removal)
{
    if (!canLeave()) {
        return false;
    }
    ScreenRouter *router = screenRouter();
    // Set before the switch, because hiding this screen runs onHidden(), and a second leave asked
    // from there must be refused.
    m_leaving = true;
    if (name.isEmpty()) {
        router->returnMain();
    } else {
        router->display(name);
    }
    // Must follow the switch: noteLeft() records currentScreen() as the screen this leave showed.
    router->noteLeft();
    if (removal == Removal::Now && !m_keptAfterLeaving) {
        router->removeScreen(this);
    }
    return true;
}

void SceneNode::removeFromWindow()
{
    m_leaving = true;
    if (ScreenRouter *router = screenRouter()) {
        router->removeScreen(this);
    }
}
