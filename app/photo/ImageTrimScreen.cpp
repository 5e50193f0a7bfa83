/*
 * Holds the latest photo record for the crop screen; no crops are collected here, so imageItems()
 * is empty.
 */
#include "ImageTrimScreen.h"

ImageTrimScreen::ImageTrimScreen(QObject *parent) : SceneNode(parent) {}

void ImageTrimScreen::_editImage(const QVariantMap &imageInfo)
{
    m_lastImageInfo = imageInfo;
}

QList<QByteArray> ImageTrimScreen::imageItems() const
{
    return {};
}

bool ImageTrimScreen::handleBack()
{
    return returnToActiveTab();
}
