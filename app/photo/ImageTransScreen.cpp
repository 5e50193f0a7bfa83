/*
 * Stores the latest image record without checking it; each new one replaces the last.
 */
#include "ImageTransScreen.h"

ImageTransScreen::ImageTransScreen(QObject *parent) : SceneNode(parent) {}

void ImageTransScreen::transImage(const QVariantMap &imageInfo)
{
    m_lastImageInfo = imageInfo;
}

bool ImageTransScreen::handleBack()
{
    return returnToActiveTab();
}
