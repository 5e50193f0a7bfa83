/*
 * Computes a practice screen's geometry in one pass from its height. The order matters: the
 * panel's scale and position come first, then the teacher's edges, and the list is placed from
 * both.
 */
#include "PracticeLayout.h"

#include <algorithm>

PracticeLayout PracticeLayout::forScreenHeight(double screenHeight)
{
    PracticeLayout layout;
    const double bottom = ContentTop + ContentHeight;
    // The panel's lower edge is 2060, so it shrinks on screens under 2040 units: a height of 1800
    // gives 990 / 1300, about 0.76.
    if (bottom > screenHeight + 20) {
        layout.contentScale = (screenHeight - ContentTop - 50) / ContentHeight;
        layout.contentY = ContentTop;
        layout.contentX = (DesignWidth - DesignWidth * layout.contentScale) / 2;
    } else {
        layout.contentScale = 1.0;
        layout.contentY = screenHeight - 109 - ContentHeight;
        layout.contentX = 0;
    }
    layout.waitPanelY = (screenHeight - 1000) / 2;

    layout.dimFilterY = layout.avatarY + AvatarHeight - DimFilterOverlap;
    layout.avatarBottom = layout.dimFilterY + DimFilterHeight * DimFilterOpaqueFrom;
    layout.tipCardBottom = layout.avatarY + LipsTop - 16;

    // The list begins one fade band above the teacher's lower edge, never
    // above the content panel's top on a screen where the panel shrinks.
    const double scale = layout.contentScale > 0 ? layout.contentScale : 1.0;
    layout.fadeHeight = FadeHeight / scale;
    // Dividing by the scale converts screen units into the panel's own units.
    layout.listTop = (layout.avatarBottom - FadeHeight - layout.contentY) / scale;
    if (layout.contentScale < 1.0) {
        layout.listTop = std::max(0.0, layout.listTop);
    }
    layout.actionPanelY = ContentHeight - ButtonRowHeight;
    layout.listHeight =
        std::max(0.0, ContentHeight - layout.listTop - ButtonRowHeight - ListMargin);
    return layout;
}
