import QtQuick
import Koutou

// A round button with its name under it, on the photo screens' panels.
Item {
    id: root

    property url icon
    property string label
    signal activated

    width: 240
    height: 260

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 160
        height: 160
        sourceSize.width: 160
        sourceSize.height: 160
        source: root.icon
        opacity: area.pressed ? 0.7 : 1.0
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 184
        text: root.label
        color: Theme.textSecondary
        font.pixelSize: Theme.fontBody
    }
    MouseArea {
        id: area

        anchors.fill: parent
        onReleased: root.activated()
    }
}
