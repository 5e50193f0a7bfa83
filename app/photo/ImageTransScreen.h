#pragma once

#include "PhotoTranslationTarget.h"
#include "SceneNode.h"

#include <QVariantMap>

// What the router needs of the photo translation screen: it hands over a
// photo taken in "TRANSLATE" mode. The base keeps the last record and goes
// back to the active tab on the back key.
class ImageTransScreen : public SceneNode, public PhotoTranslationTarget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main window")

public:
    explicit ImageTransScreen(QObject *parent = nullptr);

    // An image record of the host ("ImageData" and "CameraMode" are used).
    Q_INVOKABLE void transImage(const QVariantMap &imageInfo) override;

    QVariantMap lastImageInfo() const { return m_lastImageInfo; }

    bool handleBack() override;

private:
    QVariantMap m_lastImageInfo;
};
