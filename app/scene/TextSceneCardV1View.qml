import QtQuick
import Koutou

// The detailed text card: the scene's text, its difficulty, practice count
// and roles, and the favorite button.
SceneCardFrame {
    id: root

    SceneTextArea {
        anchors.fill: parent
        text: root.card.text
    }
}
