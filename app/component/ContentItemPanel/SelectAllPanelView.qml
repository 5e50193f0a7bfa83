import QtQuick
import Koutou

// A group title of the content selector with the check box that ticks or
// unticks the whole group.
Item {
    id: root

    property string label
    property bool checked
    signal toggled(bool state)

    width: 1200
    height: 120

    Rectangle {
        x: 60
        y: 30
        width: 64
        height: 64
        radius: 14
        color: root.checked ? Theme.brand : Theme.surface
        border.color: root.checked ? Theme.brand : Theme.textMuted
        border.width: 4
        Text {
            anchors.centerIn: parent
            text: "✓"
            visible: root.checked
            color: Theme.textOnBrand
            font.pixelSize: Theme.fontMedium
            font.bold: true
        }
    }
    Text {
        x: 150
        anchors.verticalCenter: parent.verticalCenter
        text: " " + root.label
        color: Theme.textPrimary
        font.pixelSize: Theme.fontLarge
        font.bold: true
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.toggled(!root.checked)
    }
}
