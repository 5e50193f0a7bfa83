#pragma once

#include "ScreenFactory.h"

#include <QString>

// The screens of the app, each under its name with its view: the router's
// own screens (kept once created) and the screens made for each opening.
// A screen whose own controller is not written yet is a titled placeholder
// of its role, drawn by PlaceholderScreenView.
class ScreenCatalog
{
public:
    static inline const QString PlaceholderView =
        QStringLiteral("qrc:/Koutou/router/PlaceholderScreenView.qml");

    static ScreenFactory screens();
};
