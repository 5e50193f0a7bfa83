#pragma once

#include "ScreenFactory.h"

#include <QString>

// The screens of the app, each under its name with its view: the router's
// own screens (kept once created) and the screens made for each opening.
//
// A screen plugs in with a creator of its own controller, a SceneNode (or
// PracticeScreen, ImageTrim, ...) whose view is the entry's path:
//
//   factory.add(C::QXHOME_SCENE_NAME, C::QXHOME_SCENE_PATH, L::Kept,
//               [](appmain &main) { return new QXHhome(&main); });
//
// A screen made for each opening (PerOpening) is created with
// appmain::createScreen(name), or made directly and added with appendScreen().
class ScreenCatalog
{
public:
    static ScreenFactory screens();
};
