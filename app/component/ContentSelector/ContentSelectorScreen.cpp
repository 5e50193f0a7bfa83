/*
 * Keeps the record it is handed, unchecked and replacing the one before, without a signal.
 */
#include "ContentSelectorScreen.h"

ContentSelectorScreen::ContentSelectorScreen(QObject *parent) : SceneNode(parent) {}

void ContentSelectorScreen::updateContent(const QVariantMap &record)
{
    m_content = record;
}

bool ContentSelectorScreen::handleBack()
{
    return returnToActiveTab();
}
