import QtQuick
import Koutou

// The text card: the scene's text where the picture would be.
SceneCardFrame {
    id: root

    SceneTextArea {
        anchors.fill: parent
        text: root.card.text
    }
}
