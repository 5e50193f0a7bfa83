import QtQuick
import Koutou

// A round white button over a card's picture, with an icon.
Rectangle {
    id: root

    property alias source: icon.source
    signal pressed
    signal released

    width: 96
    height: 96
    radius: 48
    color: area.pressed ? Theme.controlBackground : Theme.surface
    opacity: 0.95

    Image {
        id: icon
        anchors.centerIn: parent
        width: 56
        height: 56
        sourceSize.width: 56
        sourceSize.height: 56
    }
    MouseArea {
        id: area
        anchors.fill: parent
        anchors.margins: -12
        onPressed: root.pressed()
        onReleased: root.released()
    }
}
