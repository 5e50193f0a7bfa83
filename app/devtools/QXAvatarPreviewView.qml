import QtQuick
import QtQuick.Controls
import Koutou

// The avatar preview: the teacher at the top, the text with its
// translation, the robot beside it, and what the voice is saying now.
Item {
    id: root

    required property QXAvatarPreview controller

    Rectangle {
        anchors.fill: parent
        color: Theme.screenBackground
    }

    Item {
        id: stage

        width: QXClientConf.QXBackgroudWidth
        height: QXClientConf.QXScreenHeight
        scale: QXClientConf.QXScele
        transformOrigin: Item.TopLeft

        Rectangle {
            x: 120
            y: 200
            width: 960
            height: 820
            radius: Theme.radiusButton
            color: Theme.previewBackground
        }

        QXAIHumanView {
            controller: root.controller.teacher
            x: root.controller.teacherPosition.x
            y: root.controller.teacherPosition.y

            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.teacherPressed()
            }
        }

        Text {
            x: 80
            y: 1060
            width: 1040
            text: root.controller.text
            color: Theme.previewText
            font.pixelSize: Theme.fontPreviewText
            wrapMode: Text.Wrap
        }

        Text {
            x: 80
            y: 1160
            width: 780
            text: root.controller.translation
            color: Theme.brand
            font.pixelSize: Theme.fontHeading
            wrapMode: Text.Wrap
        }

        QXAIRobotView {
            controller: root.controller.robot
        }

        Row {
            x: 80
            y: 1400
            spacing: 24

            BusyIndicator {
                width: 64
                height: 64
                running: root.controller.busy
                visible: root.controller.busy
            }

            Text {
                text: root.controller.status
                color: Theme.textSecondary
                font.pixelSize: Theme.fontPreviewStatus
            }
        }

        Text {
            x: 80
            y: 1500
            width: 1040
            text: root.controller.caption
            color: Theme.previewCaption
            font.pixelSize: Theme.fontPreviewCaption
            wrapMode: Text.Wrap
        }
    }
}
