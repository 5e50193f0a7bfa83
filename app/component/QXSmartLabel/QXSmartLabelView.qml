import QtQuick
import Koutou

// A self-fitting label whose words can be tapped.
Text {
    id: root

    required property QXSmartLabel controller

    x: controller.position.x
    y: controller.position.y
    width: controller.size.width
    height: controller.size.height
    text: controller.text
    font.family: controller.font.family
    font.pixelSize: controller.fontSize
    color: Theme.textPrimary

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: mouse => root.controller.press(Qt.point(mouse.x, mouse.y))
    }
}
