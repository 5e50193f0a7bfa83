#include "PracticeScreen.h"

#include "appmain.h"

PracticeScreen::PracticeScreen(QObject *parent) : SceneNode(parent) {}

void PracticeScreen::setBackNodeName(const QString &name)
{
    if (m_backNodeName == name) {
        return;
    }
    m_backNodeName = name;
    emit backNodeNameChanged();
}

int PracticeScreen::startScene(const QString &sceneId)
{
    setSceneId(sceneId);
    return 0;
}

void PracticeScreen::setSceneId(const QString &sceneId)
{
    if (m_sceneId == sceneId) {
        return;
    }
    m_sceneId = sceneId;
    emit sceneIdChanged();
}

bool PracticeScreen::handleBack()
{
    if (m_backNodeName.isEmpty()) {
        return returnToActiveTab();
    }
    appmain *main = mainWindow();
    if (main) {
        main->display(m_backNodeName);
    }
    return main != nullptr;
}
