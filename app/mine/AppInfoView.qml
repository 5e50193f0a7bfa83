import QtQuick
import Koutou

// The about screen: what the app is and its version, with a footer panel
// 250 units above the bottom edge.
Item {
    id: root

    required property AppInfo controller

    Rectangle {
        anchors.fill: parent
        color: Theme.screenBackground
    }

    ScreenHeader {
        title: "关于口头英语"
        onActivated: root.controller.pressBack()
    }

    // The app's logo, as on the sign-in screen.
    Image {
        id: logo
        objectName: "appLogo"
        anchors.horizontalCenter: parent.horizontalCenter
        y: QXClientConf.QXStateBarHeight + 240
        width: 260
        height: 260
        sourceSize.width: 260
        sourceSize.height: 260
        source: "qrc:/Koutou/signin/logo.svg"
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: logo.y + logo.height + 48
        text: "口头英语"
        color: Theme.textPrimary
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: logo.y + logo.height + 160
        text: "版本 " + root.controller.version
        color: Theme.textMuted
        font.pixelSize: Theme.fontSmall
    }
    Text {
        x: 120
        y: logo.y + logo.height + 280
        width: 960
        text: "和 AI 老师一起开口说英语：角色对话、跟读和自由对话，每句话都有发音和流利度评分。场景可以来自场景库、你输入的话题，或者拍下的课本页。"
        color: Theme.textSecondary
        font.pixelSize: Theme.fontBody
        lineHeight: 1.35
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }

    Rectangle {
        y: root.controller.footerTop
        width: 1200
        height: 250
        color: Theme.surface
        Text {
            anchors.centerIn: parent
            text: "口头英语 · 开口练，天天进步"
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
        }
    }
}
