#include "SceneNode.h"

#include "appmain.h"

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

appmain *SceneNode::mainWindow() const
{
    return qobject_cast<appmain *>(parent());
}

bool SceneNode::handleBack()
{
    return false;
}

bool SceneNode::returnToActiveTab()
{
    appmain *main = mainWindow();
    if (!main) {
        return false;
    }
    main->returnMain();
    return true;
}
