import QtQuick
import Koutou

// A line the teacher speaks: a white bubble on the left with the English
// line, a play and a translate button, and the Chinese line behind a dashed
// grey rule when the translation is shown.
LineItemBubble {
    separatorColor: Theme.dashedRule
    bubbleColor: Theme.surface
    textColor: Theme.textPrimary
    alignRight: false
}
