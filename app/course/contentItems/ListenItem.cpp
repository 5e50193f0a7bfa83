/*
 * Has the current item's text spoken on request, unless it is empty.
 */
#include "ListenItem.h"

void ListenItem::releasePlay()
{
    const QString text = item().value(QLatin1String("text")).toString();
    if (!text.isEmpty()) {
        emit qx_aihuman_speak(text);
    }
}
