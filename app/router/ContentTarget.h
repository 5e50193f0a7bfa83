#pragma once

#include <QVariantMap>

// The screen that receives a photo parse ("Content", "CameraMode",
// "ImageItems") to pick sentences from.
class ContentTarget
{
public:
    virtual ~ContentTarget() = default;

    virtual void updateContent(const QVariantMap &record) = 0;
};
