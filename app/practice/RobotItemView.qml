import QtQuick
import Koutou

// The sentence the robot suggests: a pale green bubble on the right, with a
// green dashed rule above its Chinese line.
LineItemBubble {
    separatorColor: Theme.brand
    bubbleColor: Theme.robotBubble
    textColor: Theme.robotBubbleText
    alignRight: true
}
