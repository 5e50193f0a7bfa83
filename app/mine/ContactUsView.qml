import QtQuick
import Koutou

// The contact screen: the support contact and a copy button.
Item {
    id: root

    required property ContactUs controller

    Rectangle {
        anchors.fill: parent
        color: Theme.screenBackground
    }

    ScreenHeader {
        title: "联系我们"
        onActivated: root.controller.pressBack()
    }

    Rectangle {
        id: card
        x: 48
        y: QXClientConf.QXStateBarHeight + 220
        width: 1104
        height: 640
        radius: Theme.radiusCard
        color: Theme.surface

        Text {
            x: 64
            y: 64
            text: "客服账号"
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
        }
        Text {
            x: 64
            y: 120
            width: card.width - 128 - copyButton.width - 32
            text: root.controller.supportContactId.length > 0 ? root.controller.supportContactId
                                                               : "暂未设置"
            color: Theme.textPrimary
            font.pixelSize: Theme.fontHeading
            font.bold: true
            elide: Text.ElideRight
        }
        Rectangle {
            id: copyButton
            x: card.width - 64 - width
            y: 104
            width: 220
            height: 110
            radius: 55
            objectName: "copyButton"
            color: !root.controller.copyEnabled ? Theme.controlBackground
                   : copyArea.pressed ? Theme.brandPressed : Theme.brand
            Text {
                anchors.centerIn: parent
                text: "复制"
                color: root.controller.copyEnabled ? Theme.textOnBrand : Theme.textMuted
                font.pixelSize: Theme.fontBody
                font.bold: true
            }
            MouseArea {
                id: copyArea
                anchors.fill: parent
                anchors.margins: -10
                enabled: root.controller.copyEnabled
                onPressed: root.controller.pressCopy()
            }
        }
        Rectangle {
            x: 64
            y: 280
            width: card.width - 128
            height: 2
            color: Theme.divider
        }
        Text {
            x: 64
            y: 330
            width: card.width - 128
            text: "复制客服账号后添加好友，说明你的手机号和遇到的问题，我们会尽快回复。\n服务时间：周一至周五 9:00–18:00"
            color: Theme.textSecondary
            font.pixelSize: Theme.fontBody
            lineHeight: 1.3
            wrapMode: Text.Wrap
        }
    }
}
