import QtQuick
import Koutou

// A rounded bar filled from the left, with the "count/total" label after it.
Row {
    id: root
    required property QXProgressBar controller
    spacing: 24

    Rectangle {
        id: background
        width: root.controller.backgroundWidth
        height: root.controller.backgroundHeight
        radius: height / 2
        color: Theme.brandTint
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            width: root.controller.filledWidth
            height: parent.height
            radius: height / 2
            visible: width > 0
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: Theme.brandBright }
                GradientStop { position: 1.0; color: Theme.brand }
            }
            Behavior on width { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
        }
    }

    Text {
        textFormat: Text.StyledText
        text: root.controller.labelStyledText
        font.pixelSize: Theme.fontBody
        font.bold: true
        anchors.verticalCenter: parent.verticalCenter
    }
}
