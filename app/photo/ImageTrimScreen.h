#pragma once

#include "PhotoCropTarget.h"
#include "SceneNode.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QVariantMap>

// What the router needs of the photo crop screen: it hands over each photo
// the host delivers (_editImage), reads the collected crops (imageItems) and
// listens for the parse result. The base keeps the last photo record and
// goes back to the active tab on the back key.
class ImageTrimScreen : public SceneNode, public PhotoCropTarget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main window")

public:
    explicit ImageTrimScreen(QObject *parent = nullptr);

    // An image record of the host: "ImageData" (JPEG), "CameraMode",
    // "isMultiSelectMode", "ImageNum" and optionally "isFinish".
    Q_INVOKABLE void _editImage(const QVariantMap &imageInfo) override;
    // The cropped photos as JPEG files, in upload order.
    QList<QByteArray> imageItems() const override;

    QVariantMap lastImageInfo() const { return m_lastImageInfo; }

    bool handleBack() override;


private:
    QVariantMap m_lastImageInfo;
};
