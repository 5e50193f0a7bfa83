/*
 * Keeps the latest photo info it is handed; back shows the active tab's screen when a window
 * exists.
 */
#include "ImageTransScreen.h"

#include "appmain.h"

ImageTransScreen::ImageTransScreen(QObject *parent) : SceneNode(parent) {}

void ImageTransScreen::transImage(const QVariantMap &imageInfo)
{
    m_lastImageInfo = imageInfo;
}

bool ImageTransScreen::handleBack()
{
    if (appmain *main = mainWindow()) {
        main->returnMain();
        return true;
    }
    return false;
}
