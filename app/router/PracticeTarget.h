#pragma once

#include <QString>

// A screen the main window starts practices on: it is told where its back
// key leads and which scene to load.
class PracticeTarget
{
public:
    virtual ~PracticeTarget() = default;

    virtual void setBackNodeName(const QString &name) = 0;
    // 0 when the scene request was sent.
    virtual int startScene(const QString &sceneId) = 0;
};
