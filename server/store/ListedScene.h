#pragma once

#include "SceneStore.h"

namespace koutou {

// A scene of a list page as one learner sees it: the scene without its
// lines, whether the learner keeps it among the favorites and how often the
// learner practised it.
struct ListedScene
{
    Scene scene;
    bool favorite = false;
    int times = 0;
};

} // namespace koutou
