import QtQuick
import Koutou

// A wide rounded button of the personal screen's popups; it acts when released.
Rectangle {
    id: root

    property string text
    property bool primary: true
    property color fill: Theme.brand
    property color fillPressed: Theme.brandPressed
    signal released

    width: 420
    height: 130
    radius: 65
    opacity: enabled ? 1.0 : 0.45
    color: primary ? (area.pressed ? fillPressed : fill)
                   : (area.pressed ? Theme.controlBackground : Theme.surface)
    border.width: primary ? 0 : 3
    border.color: Theme.choiceBorder

    Text {
        anchors.centerIn: parent
        text: root.text
        color: root.primary ? Theme.textOnBrand : Theme.textSecondary
        font.pixelSize: Theme.fontLarge
        font.bold: root.primary
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onReleased: root.released()
    }
}
