import QtQuick
import Koutou

// The robot partner: its picture at the robot's size, pressed to ask for help.
Item {
    id: root

    required property QXAIRobot controller

    x: controller.position.x
    y: controller.position.y
    width: controller.size.width
    height: controller.size.height

    Image {
        source: root.controller.picture
        width: 1024
        height: 1024
        scale: root.controller.pictureScale
        transformOrigin: Item.TopLeft
        smooth: true
        mipmap: true
    }

    MouseArea {
        anchors.fill: parent
        onPressed: root.controller.press()
    }
}
