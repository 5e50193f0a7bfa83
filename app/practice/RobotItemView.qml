import QtQuick
import Koutou

// The sentence the robot suggests: a pale green bubble on the right, with a
// green dashed rule above its Chinese line.
LineItemBubble {
    separatorColor: Qt.rgba(0, 172 / 255, 115 / 255, 1)
    bubbleColor: "#E8F8F1"
    textColor: "#0B5E43"
    alignRight: true
}
