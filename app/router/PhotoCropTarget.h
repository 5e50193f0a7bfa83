#pragma once

#include <QByteArray>
#include <QList>
#include <QVariantMap>

// The screen that receives the host's photos for cropping and parsing, and
// keeps the cropped photos for the content selector.
class PhotoCropTarget
{
public:
    virtual ~PhotoCropTarget() = default;

    virtual void _editImage(const QVariantMap &imageInfo) = 0;
    // The JPEG photos sent with the last parse, in the order they were taken.
    virtual QList<QByteArray> imageItems() const = 0;
};
