import QtQuick
import Koutou

// One item row of the content selector: its check box and its label, as
// high as the wrapped label needs.
Item {
    id: root

    property string label
    property bool checked
    signal toggled(bool state)

    width: 1200
    height: Math.max(120, text.implicitHeight + 48)

    Rectangle {
        x: 60
        y: 10
        width: 1080
        height: root.height - 20
        radius: Theme.radiusSmall
        color: Theme.surface
    }
    Rectangle {
        x: 100
        anchors.verticalCenter: parent.verticalCenter
        width: 56
        height: 56
        radius: 28
        color: root.checked ? Theme.brand : Theme.surface
        border.color: root.checked ? Theme.brand : Theme.textMuted
        border.width: 4
        Text {
            anchors.centerIn: parent
            text: "✓"
            visible: root.checked
            color: Theme.textOnBrand
            font.pixelSize: Theme.fontRow
            font.bold: true
        }
    }
    Text {
        id: text

        x: 190
        anchors.verticalCenter: parent.verticalCenter
        width: 1200 - 190 - 100
        text: root.label
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font.pixelSize: Theme.fontBody
    }
    MouseArea {
        anchors.fill: parent
        onClicked: root.toggled(!root.checked)
    }
}
