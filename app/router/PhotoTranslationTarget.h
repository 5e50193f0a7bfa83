#pragma once

#include <QVariantMap>

// The screen that receives the host's photos taken in translate mode.
class PhotoTranslationTarget
{
public:
    virtual ~PhotoTranslationTarget() = default;

    virtual void transImage(const QVariantMap &imageInfo) = 0;
};
