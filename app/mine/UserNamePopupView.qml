import QtQuick
import Koutou

// The nickname popup: the field, the reason of a failed change, close and
// modify (enabled while the field is not empty).
ModalPopup {
    id: root

    required property UserNamePopuppanel controller

    opened: controller.opened
    onVisibleChanged: {
        if (visible) {
            input.forceActiveFocus();
            input.cursorPosition = input.text.length;
        } else if (input.activeFocus) {
            // The keys (back, Escape) reach the screen's handler again.
            root.host.forceActiveFocus();
        }
    }

    Rectangle {
        id: card
        objectName: "nicknameCard"
        x: 80
        y: Math.max(QXClientConf.QXStateBarHeight, root.pageHeight / 2 - height / 2 - 200)
        width: 1040
        height: 620
        radius: Theme.radiusCard
        color: Theme.surface

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 56
            text: "修改昵称"
            color: Theme.textPrimary
            font.pixelSize: Theme.fontHeading
            font.bold: true
        }

        Rectangle {
            x: 64
            y: 160
            width: card.width - 128
            height: 140
            radius: Theme.radiusSmall
            color: Theme.controlBackground
            border.width: input.activeFocus ? 3 : 0
            border.color: Theme.brand

            TextInput {
                id: input
                x: 40
                width: parent.width - 80
                anchors.verticalCenter: parent.verticalCenter
                text: root.controller.text
                color: Theme.textPrimary
                font.pixelSize: Theme.fontLarge
                clip: true
                maximumLength: 32
                onTextEdited: root.controller.text = text
            }
        }

        Text {
            x: 64
            y: 320
            width: card.width - 128
            text: root.controller.message
            color: Theme.warning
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
                onReleased: root.controller.releaseClose()
            }
            PopupButton {
                text: root.controller.busy ? "提交中…" : "修改"
                enabled: root.controller.modifyEnabled
                onReleased: root.controller.releaseModify()
            }
        }
    }
}
