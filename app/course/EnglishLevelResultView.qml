import QtQuick
import Koutou

// The end of the level test: the level it names and the way to the courses.
Rectangle {
    id: root

    required property EnglishLevelResult controller

    color: Theme.screenBackground

    Column {
        id: summary

        anchors.horizontalCenter: parent.horizontalCenter
        y: QXClientConf.QXStateBarHeight + 260
        spacing: 48

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "测试完成"
            color: Theme.textPrimary
            font.pixelSize: Theme.fontTitle
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "你的英语水平"
            color: Theme.textSecondary
            font.pixelSize: Theme.fontBody
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 520
            height: 520
            radius: 260
            color: Theme.brandTint
            border.color: Theme.brand
            border.width: 12

            Text {
                anchors.centerIn: parent
                text: root.controller.level
                color: Theme.brand
                font.pixelSize: Theme.fontLevel
                font.bold: true
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 900
            horizontalAlignment: Text.AlignHCenter
            text: root.controller.storeText
            color: Theme.textSecondary
            font.pixelSize: Theme.fontBody
            wrapMode: Text.Wrap
        }
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        // Near the bottom, but never over the summary on a short window.
        y: Math.max(root.height - 320, summary.y + summary.height + 96)
        width: 720
        height: 132
        radius: height / 2
        color: area.pressed ? Theme.brandPressed : Theme.brand

        Text {
            anchors.centerIn: parent
            text: "去学习课程"
            color: Theme.textOnBrand
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        MouseArea {
            id: area

            anchors.fill: parent
            onReleased: root.controller.releaseButton()
        }
    }
}
