import QtQuick
import Koutou

// One of the scene library's two ways to make a scene: a wide green card
// with an icon, a label and a hint.
Rectangle {
    id: root

    property string label
    property string hint
    property url icon
    signal activated

    width: 540
    height: 220
    radius: Theme.radiusCard
    color: area.pressed ? Theme.brandPressed : Theme.brand

    Image {
        x: 36
        anchors.verticalCenter: parent.verticalCenter
        width: 110
        height: 110
        sourceSize.width: 110
        sourceSize.height: 110
        source: root.icon
    }
    Text {
        x: 172
        y: 50
        text: root.label
        color: Theme.textOnBrand
        font.pixelSize: Theme.fontLarge
        font.bold: true
    }
    Text {
        x: 172
        y: 122
        width: 340
        elide: Text.ElideRight
        text: root.hint
        color: Theme.brandTint
        font.pixelSize: Theme.fontCaption
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onPressed: root.activated()
    }
}
