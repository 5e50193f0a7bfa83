import QtQuick
import Koutou

// The teacher avatar: body, emotion, eyes and lips drawn over each other at
// the places and with the images its controller says.
Item {
    id: root

    required property QXAIHuman controller

    implicitWidth: controller.size.width
    implicitHeight: controller.size.height
    onVisibleChanged: if (controller) controller.active = visible
    onControllerChanged: if (controller) controller.active = visible

    Item {
        id: figure

        anchors.fill: parent
        transform: Scale {
            origin.x: root.controller.breathOrigin.x
            origin.y: root.controller.breathOrigin.y
            yScale: root.controller.breathScale
        }

        AvatarLayerImage {
            avatarLayer: root.controller.body
        }
        AvatarLayerImage {
            avatarLayer: root.controller.emotion
        }
        AvatarLayerImage {
            avatarLayer: root.controller.eyes
        }
        AvatarLayerImage {
            avatarLayer: root.controller.lips
        }
    }
}
