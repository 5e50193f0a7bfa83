pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// The photo translation screen: the photo with a frame over each English
// text block, the cancel button, and below them the hint or the tapped
// block's English and Chinese with the play button.
Item {
    id: root

    required property ImageTrans controller
    readonly property ImageTranImageContainer container: controller.imageContainer
    readonly property ImageTransDisplay shown: controller.display
    readonly property TransInfoPanel info: controller.display.transInfo

    Rectangle {
        width: 1200
        height: root.controller.screenHeight
        color: Theme.photoBackground
        visible: !root.controller.waiting
    }

    Item {
        id: area

        width: 1200
        height: root.controller.areaHeight
        clip: true
        visible: !root.controller.waiting

        PhotoItem {
            anchors.fill: parent
            image: root.container.preview
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onPressed: root.container.pressBlank()
        }
        Repeater {
            model: root.container.blocks

            delegate: QXTextBlockView {}
        }
    }

    // The display panel.
    Rectangle {
        y: root.controller.displayY
        width: 1200
        height: 928
        radius: Theme.radiusCard
        color: Theme.surface
        visible: !root.controller.waiting

        // The hint.
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 200
            spacing: 40
            visible: root.shown.hintVisible

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 240
                height: 240
                sourceSize.width: 240
                sourceSize.height: 240
                source: "qrc:/Koutou/assets/photo/hint.svg"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "点击图片上的文字框，查看翻译"
                color: Theme.textSecondary
                font.pixelSize: Theme.fontBody
            }
        }

        // The translation panel.
        Item {
            anchors.fill: parent
            visible: root.shown.transInfoVisible

            Flickable {
                x: 80
                y: 80
                width: 1200 - 80 - 260
                height: 928 - 80 - 220
                clip: true
                contentHeight: texts.height

                Column {
                    id: texts

                    width: parent.width
                    spacing: 40

                    Text {
                        width: parent.width
                        text: root.info.englishText
                        wrapMode: Text.Wrap
                        color: Theme.textPrimary
                        font.pixelSize: Theme.fontLarge
                        font.bold: true
                    }
                    Rectangle {
                        width: parent.width
                        height: 3
                        color: Theme.divider
                    }
                    Text {
                        width: parent.width
                        text: root.info.chineseText
                        wrapMode: Text.Wrap
                        color: Theme.textSecondary
                        font.pixelSize: Theme.fontBody
                    }
                }
            }

            // The play button, or its spinner while the robot gets ready.
            Item {
                x: 1200 - 80 - 150
                y: 80
                width: 150
                height: 150

                Image {
                    anchors.fill: parent
                    sourceSize.width: 150
                    sourceSize.height: 150
                    source: "qrc:/Koutou/assets/photo/speaker.svg"
                    visible: !root.info.speechWaiting
                    MouseArea {
                        objectName: "playTranslation"
                        anchors.fill: parent
                        onPressed: root.info.pressPlay()
                    }
                }
                Image {
                    id: spinner

                    anchors.centerIn: parent
                    width: 110
                    height: 110
                    sourceSize.width: 110
                    sourceSize.height: 110
                    source: "qrc:/Koutou/assets/panels/wait.svg"
                    visible: root.info.speechWaiting
                    RotationAnimator on rotation {
                        from: 0
                        to: 360
                        duration: 900
                        loops: Animation.Infinite
                        running: spinner.visible
                    }
                }
            }
        }

        // The button panel: back to the camera for the next photo.
        Rectangle {
            x: 80
            y: 928 - 80 - 110
            width: 280
            height: 110
            radius: 55
            color: cancelArea.pressed ? Theme.brandTintPressed : Theme.brandTint

            Row {
                anchors.centerIn: parent
                spacing: 16
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 64
                    height: 64
                    sourceSize.width: 64
                    sourceSize.height: 64
                    source: "qrc:/Koutou/assets/photo/camera.svg"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "重拍"
                    color: Theme.brand
                    font.pixelSize: Theme.fontBody
                }
            }
            MouseArea {
                id: cancelArea

                anchors.fill: parent
                onReleased: root.controller.pressCancel()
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
