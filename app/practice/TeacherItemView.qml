import QtQuick
import Koutou

// A line the teacher speaks: a white bubble on the left with the English
// line, a play and a translate button, and the Chinese line behind a dashed
// grey rule when the translation is shown.
LineItemBubble {
    separatorColor: Qt.rgba(202 / 255, 202 / 255, 202 / 255, 1)
    bubbleColor: Theme.surface
    textColor: Theme.textPrimary
    alignRight: false
}
