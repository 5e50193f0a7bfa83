#include "PracticeLayout.h"

#include <algorithm>

PracticeLayout PracticeLayout::forScreenHeight(double screenHeight)
{
    PracticeLayout layout;
    const double bottom = ContentTop + ContentHeight;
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

    // The dim filter turns opaque where the list's fade band begins, so that
    // the band fades bubbles into the page, not into the teacher.
    layout.dimFilterY = layout.avatarY + AvatarHeight - DimFilterOverlap - FadeHeight;
    layout.avatarBottom = layout.dimFilterY + DimFilterHeight * DimFilterOpaqueFrom;
    layout.dimFilterHeight = layout.avatarY + AvatarHeight - layout.dimFilterY;
    layout.dimFilterOpaqueFrom = (layout.avatarBottom - layout.dimFilterY) / layout.dimFilterHeight;
    layout.tipCardBottom = layout.avatarY + LipsTop - 16;

    // The list begins where the teacher ends, never above the content
    // panel's top on a screen where the panel shrinks.
    const double scale = layout.contentScale > 0 ? layout.contentScale : 1.0;
    layout.fadeHeight = FadeHeight / scale;
    layout.listTop = (layout.avatarBottom - layout.contentY) / scale;
    if (layout.contentScale < 1.0) {
        layout.listTop = std::max(0.0, layout.listTop);
    }
    layout.actionPanelY = ContentHeight - ButtonRowHeight;
    layout.listHeight =
        std::max(0.0, ContentHeight - layout.listTop - ButtonRowHeight - ListMargin);
    layout.readAfterPanelY = ContentHeight - ReadAfterButtonRowHeight;
    layout.sentenceCardY = layout.listTop + layout.fadeHeight;
    layout.sentenceCardHeight =
        std::max(0.0, layout.readAfterPanelY - ListMargin - layout.sentenceCardY);
    return layout;
}
