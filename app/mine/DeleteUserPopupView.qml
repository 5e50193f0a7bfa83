import QtQuick
import Koutou

// The account deletion popup: what deletion means, the reason of a failed
// deletion, cancel and confirm.
ModalPopup {
    id: root

    required property DeleteUserPopupPanel controller

    opened: controller.opened

    Rectangle {
        id: card
        x: 80
        y: Math.max(QXClientConf.QXStateBarHeight, root.pageHeight / 2 - height / 2 - 120)
        width: 1040
        height: 720
        radius: Theme.radiusCard
        color: Theme.surface

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 56
            text: "注销账号"
            color: Theme.textPrimary
            font.pixelSize: Theme.fontHeading
            font.bold: true
        }
        Text {
            x: 72
            y: 160
            width: card.width - 144
            text: "注销后，你的昵称、练习记录、收藏和设置都会删除，无法恢复。确定要注销吗？"
            color: Theme.textSecondary
            font.pixelSize: Theme.fontBody
            lineHeight: 1.3
            wrapMode: Text.Wrap
        }
        Text {
            x: 72
            y: 400
            width: card.width - 144
            text: root.controller.message
            color: Theme.danger
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: card.height - 56 - 130
            spacing: 56

            PopupButton {
                primary: false
                text: "取消"
                enabled: !root.controller.busy
                onReleased: root.controller.releaseCancel()
            }
            PopupButton {
                text: root.controller.busy ? "注销中…" : "确认注销"
                fill: Theme.danger
                fillPressed: Theme.dangerPressed
                enabled: !root.controller.busy
                onReleased: root.controller.releaseConfirm()
            }
        }
    }
}
