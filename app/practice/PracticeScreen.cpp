/*
 * Keeps the scene id for a practice screen, signals it only when it really changes, and leaves on
 * the back key.
 */
#include "PracticeScreen.h"

PracticeScreen::PracticeScreen(QObject *parent) : SceneNode(parent)
{
    setKeptAfterLeaving(true);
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
    leave();
    return true;
}
