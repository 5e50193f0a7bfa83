#include "PracticeLayout.h"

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
    return layout;
}
