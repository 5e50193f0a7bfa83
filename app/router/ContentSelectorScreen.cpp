/*
 * Keeps the latest photo parse record and answers the back key by returning to the active tab's
 * screen.
 */
#include "ContentSelectorScreen.h"

#include "appmain.h"

ContentSelectorScreen::ContentSelectorScreen(QObject *parent) : SceneNode(parent) {}

void ContentSelectorScreen::updateContent(const QVariantMap &record)
{
    m_content = record;
}

bool ContentSelectorScreen::handleBack()
{
    if (appmain *main = mainWindow()) {
        main->returnMain();
        return true;
    }
    return false;
}
