import QtQuick
import Koutou

// The delete confirmation, centred over a dimmed screen.
Item {
    id: root

    required property DeleteScenePanel controller

    visible: controller.visible

    Rectangle {
        anchors.fill: parent
        color: Theme.overlayDimSoft
        MouseArea {
            anchors.fill: parent
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 960
        height: 560
        radius: Theme.radiusCard
        color: Theme.surface

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 80
            text: "删除场景"
            color: Theme.textPrimary
            font.pixelSize: Theme.fontHeading
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 180
            width: 800
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "删除后将无法恢复，确定要删除这个场景吗？"
            color: Theme.textSecondary
            font.pixelSize: Theme.fontBody
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 360
            spacing: 60

            Rectangle {
                width: 360
                height: 120
                radius: Theme.radiusButton
                color: cancelArea.pressed ? Theme.divider : Theme.controlBackground
                Text {
                    anchors.centerIn: parent
                    text: "取消"
                    color: Theme.textSecondary
                    font.pixelSize: Theme.fontLarge
                }
                MouseArea {
                    id: cancelArea
                    anchors.fill: parent
                    onReleased: root.controller.releaseCancel()
                }
            }
            Rectangle {
                width: 360
                height: 120
                radius: Theme.radiusButton
                color: confirmArea.pressed ? Theme.brandPressed : Theme.brand
                opacity: root.controller.busy ? 0.6 : 1.0
                Text {
                    anchors.centerIn: parent
                    text: "删除"
                    color: Theme.textOnBrand
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                }
                MouseArea {
                    id: confirmArea
                    anchors.fill: parent
                    onReleased: root.controller.releaseConfirm()
                }
            }
        }
    }
}
