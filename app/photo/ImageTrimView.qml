pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// The photo crop screen: the photo with the crop frame over it, the cancel,
// rotate and confirm buttons below, and the busy panel while the server
// reads the photo.
Item {
    id: root

    required property ImageTrim controller
    readonly property ImageContainer container: controller.imageContainer
    readonly property SelectPanel frame: controller.selectPanel
    readonly property TrimImageColorRect dim: controller.colorRect

    Rectangle {
        width: 1200
        height: root.controller.screenHeight
        color: root.controller.waiting ? Theme.screenBackground : Theme.photoBackground
    }

    Item {
        id: area

        width: 1200
        height: root.controller.areaHeight
        clip: true
        visible: !root.controller.waiting

        PhotoItem {
            readonly property rect shown: root.container.displayRect
            x: shown.x
            y: shown.y
            width: shown.width
            height: shown.height
            rotation: root.container.rotation
            image: root.container.preview
        }

        // The dimming outside the frame, drawn from its two parameters.
        Item {
            id: dimming

            readonly property real frameLeft: (root.dim.rectCenter.x - root.dim.rectSize.width / 2) * width
            readonly property real frameTop: (root.dim.rectCenter.y - root.dim.rectSize.height / 2) * height
            readonly property real frameWidth: root.dim.rectSize.width * width
            readonly property real frameHeight: root.dim.rectSize.height * height

            width: root.dim.size.width
            height: root.dim.size.height

            Rectangle {
                width: parent.width
                height: dimming.frameTop
                color: Theme.photoDim
            }
            Rectangle {
                y: dimming.frameTop + dimming.frameHeight
                width: parent.width
                height: parent.height - y
                color: Theme.photoDim
            }
            Rectangle {
                y: dimming.frameTop
                width: dimming.frameLeft
                height: dimming.frameHeight
                color: Theme.photoDim
            }
            Rectangle {
                x: dimming.frameLeft + dimming.frameWidth
                y: dimming.frameTop
                width: parent.width - x
                height: dimming.frameHeight
                color: Theme.photoDim
            }
        }

        // The crop frame; dragging inside it moves it.
        Rectangle {
            id: frameRect

            x: root.frame.position.x
            y: root.frame.position.y
            width: root.frame.size.width
            height: root.frame.size.height
            color: "transparent"
            border.color: Theme.textOnBrand
            border.width: 4

            MouseArea {
                anchors.fill: parent
                onPressed: mouse => root.frame.press(Qt.point(mouse.x, mouse.y))
                onPositionChanged: mouse => root.frame.drag(Qt.point(mouse.x, mouse.y))
            }
        }

        Repeater {
            model: [
                { "ship": root.frame.leftTopShip, "cx": 0, "cy": 0 },
                { "ship": root.frame.rightTopShip, "cx": 1, "cy": 0 },
                { "ship": root.frame.leftBottomShip, "cx": 0, "cy": 1 },
                { "ship": root.frame.rightBottomShip, "cx": 1, "cy": 1 }
            ]

            delegate: Item {
                id: handle

                required property var modelData
                readonly property CornerShip ship: modelData.ship

                width: 104
                height: 104
                x: frameRect.x + modelData.cx * frameRect.width - 52
                y: frameRect.y + modelData.cy * frameRect.height - 52

                Rectangle {
                    anchors.centerIn: parent
                    width: 48
                    height: 48
                    radius: 24
                    color: Theme.textOnBrand
                    border.color: Theme.brand
                    border.width: 8
                }
                MouseArea {
                    anchors.fill: parent
                    onPressed: mouse => handle.ship.press(mapToItem(area, mouse.x, mouse.y))
                    onPositionChanged: mouse => handle.ship.drag(mapToItem(area, mouse.x, mouse.y))
                }
            }
        }
    }

    // The action panel.
    Rectangle {
        y: root.controller.areaHeight
        width: 1200
        height: 662
        color: Theme.surface
        visible: !root.controller.waiting

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 70
            text: root.controller.multiSelect
                  ? "框选要练习的英文（已选 " + root.controller.imageCount + " 张）"
                  : "框选要练习的英文"
            color: Theme.textSecondary
            font.pixelSize: Theme.fontBody
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 200
            spacing: 120

            PhotoActionButton {
                icon: "qrc:/Koutou/assets/panels/cancel.svg"
                label: "重拍"
                onActivated: root.controller.pressCancel()
            }
            PhotoActionButton {
                icon: "qrc:/Koutou/assets/photo/rotate.svg"
                label: "旋转"
                onActivated: root.controller.pressRotate()
            }
            PhotoActionButton {
                icon: "qrc:/Koutou/assets/panels/confirm.svg"
                label: "确定"
                onActivated: root.controller.pressConfirm()
            }
        }
    }

    // The busy panel with a background of its own.
    Rectangle {
        width: 1200
        height: root.controller.screenHeight
        visible: root.controller.waiting
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.brandTint }
            GradientStop { position: 1.0; color: Theme.screenBackground }
        }
    }
    WaitPanelView {
        controller: root.controller.waitPanel
        y: root.controller.waitPanelY
    }
}
