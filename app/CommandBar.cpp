/*
 * Keeps track of which tab is active and maps tabs to screen names and back. A press and a
 * showTabOf() call both end in setActiveScene(), which restyles the buttons and signals a change;
 * only the press also emits tabPressed. The bar's top edge follows the screen height held by the
 * configuration.
 */
#include "CommandBar.h"

#include "CommandBarButtonModel.h"
#include "QXClientConf.h"
#include "QXConstants.h"

CommandBar::CommandBar(QXClientConf *conf, QObject *parent)
    : QObject(parent), m_conf(conf), m_buttons(new CommandBarButtonModel(this))
{
    // The model starts with no button lit, so the initial tab is applied here.
    m_buttons->updateLook(m_activeScene);
    if (m_conf) {
        connect(m_conf, &QXClientConf::QXScreenHeightChanged, this, &CommandBar::topChanged);
    }
}

QString CommandBar::sceneNameOf(ACTIVE_MAIN_SCENE tab)
{
    switch (tab) {
    case HOME:
        return QXConstants::QXHOME_SCENE_NAME;
    case SCENE:
        return QXConstants::QXSCENE_SCENE_NAME;
    case COURSE:
        return QXConstants::QXCOURSE_SCENE_NAME;
    case MINE:
        return QXConstants::QXMINE_SCENE_NAME;
    }
    return QXConstants::QXHOME_SCENE_NAME;
}

int CommandBar::tabOf(const QString &sceneName)
{
    for (int tab = HOME; tab <= MINE; ++tab) {
        if (sceneNameOf(static_cast<ACTIVE_MAIN_SCENE>(tab)) == sceneName) {
            return tab;
        }
    }
    return -1;
}

void CommandBar::setVisible(bool visible)
{
    if (m_visible == visible) {
        return;
    }
    m_visible = visible;
    emit visibleChanged();
}

double CommandBar::top() const
{
    // Without a configuration the height is taken as 1800, giving a top of 1800 - 288 = 1512.
    const double screenHeight = m_conf ? m_conf->QXScreenHeight() : 1800.0;
    return screenHeight - Height;
}

void CommandBar::pressTab(int index)
{
    if (index < HOME || index > MINE) {
        return;
    }
    const auto tab = static_cast<ACTIVE_MAIN_SCENE>(index);
    setActiveScene(tab);
    // Emitted after the switch, so receivers already read the new activeScene; pressing the active
    // tab again emits it too.
    emit tabPressed(sceneNameOf(tab));
}

void CommandBar::showTabOf(const QString &sceneName)
{
    const int tab = tabOf(sceneName);
    if (tab >= 0) {
        setActiveScene(static_cast<ACTIVE_MAIN_SCENE>(tab));
    }
}

void CommandBar::setActiveScene(ACTIVE_MAIN_SCENE tab)
{
    m_buttons->updateLook(tab);
    if (m_activeScene == tab) {
        return;
    }
    m_activeScene = tab;
    emit activeSceneChanged();
}
