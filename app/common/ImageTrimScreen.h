#pragma once

#include "SceneNode.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QVariantMap>

// What the router needs of the photo crop screen: it hands over each photo
// the host delivers (_editImage), reads the collected crops (imageItems) and
// listens for the parse result. The base keeps the last photo record and
// goes back to the active tab on the back key.
class ImageTrimScreen : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created by the main window")

public:
    explicit ImageTrimScreen(QObject *parent = nullptr);

    // An image record of the host: "ImageData" (JPEG), "CameraMode",
    // "isMultiSelectMode", "ImageNum" and optionally "isFinish".
    Q_INVOKABLE virtual void _editImage(const QVariantMap &imageInfo);
    // The cropped photos as JPEG files, in upload order.
    virtual QList<QByteArray> imageItems() const;

    QVariantMap lastImageInfo() const { return m_lastImageInfo; }

    bool handleBack() override;

signals:
    // contentInfo: the parse result ("contentItems", "imagesURLs", "type"),
    // or null on any failure; contentType: the camera mode.
    void content_items_generated(const QJsonValue &contentInfo, const QString &contentType);

private:
    QVariantMap m_lastImageInfo;
};
