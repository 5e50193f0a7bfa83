import QtQuick
import Koutou

// The hint popup: one robot bubble beside one robot avatar on the panel's
// background (transparent once the screen has scaled it), shown while the
// panel is open. The panel keeps its geometry in window pixels, scaled by
// the view scale; the screen draws in design units, so it is mapped back.
Item {
    id: root

    required property RobotHintPanel controller
    readonly property real unit: controller.viewScale

    visible: controller.open
    x: controller.position.x / unit
    y: controller.position.y / unit
    width: controller.size.width / unit
    height: controller.size.height / unit

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusCard
        color: root.controller.transparent ? "transparent" : Theme.surface
    }

    RobotItemView {
        objectName: "hintBubble"
        controller: root.controller.bubble
        x: root.controller.bubblePosition.x / root.unit
        y: root.controller.bubblePosition.y / root.unit
        scale: root.controller.bubbleScale / root.unit
        transformOrigin: Item.TopLeft
    }

    Item {
        objectName: "hintRobot"
        x: root.controller.robotPosition.x / root.unit
        y: root.controller.robotPosition.y / root.unit
        scale: root.controller.robotScale / root.unit
        transformOrigin: Item.TopLeft

        QXAIRobotView {
            controller: root.controller.robot
        }
    }
}
