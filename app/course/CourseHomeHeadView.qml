import QtQuick
import Koutou

// The head of the course tab: the recommended course with its start or
// continue button, the invitation to the level test, or the note that every
// course of the level is done.
Rectangle {
    id: root

    required property CourseHomeHead controller
    signal startTestReleased

    width: 1104
    height: 520
    radius: Theme.radiusCard
    color: Theme.surface

    // Nothing received yet: the reason and "重试" in place of the course.
    LoadFailurePanel {
        anchors.centerIn: parent
        width: root.width - 96
        load: root.controller.load
        visible: root.controller.load.failed && root.controller.panel === CourseHomeHead.NoPanel
    }

    Item {
        anchors.fill: parent
        visible: root.controller.panel === CourseHomeHead.CoursePanel

        CoursePicture {
            x: 36
            y: 36
            width: 1032
            height: 300
            image: root.controller.image
        }
        Text {
            x: 48
            y: 356
            width: 660
            text: root.controller.unitStyledText
            textFormat: Text.StyledText
            color: Theme.textPrimary
            font.pixelSize: Theme.fontLarge
            font.bold: true
            elide: Text.ElideRight
        }
        Text {
            x: 48
            y: 428
            width: 660
            text: root.controller.titleTrans
            color: Theme.textSecondary
            font.pixelSize: Theme.fontBody
            elide: Text.ElideRight
        }
        HeadButton {
            x: root.width - width - 48
            y: 372
            text: root.controller.buttonText
            onReleased: root.controller.releaseStart()
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 36
        visible: root.controller.panel === CourseHomeHead.TestPanel

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "先测一测你的英语水平"
            color: Theme.textPrimary
            font.pixelSize: Theme.fontHeading
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "约 10 道题，测完为你推荐合适的课程"
            color: Theme.textSecondary
            font.pixelSize: Theme.fontBody
        }
        HeadButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "开始测试"
            onReleased: root.startTestReleased()
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 36
        visible: root.controller.panel === CourseHomeHead.FinishPanel

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "本等级的课程都学完了"
            color: Theme.textPrimary
            font.pixelSize: Theme.fontHeading
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "可以在右上角换一个等级继续学习"
            color: Theme.textSecondary
            font.pixelSize: Theme.fontBody
        }
    }

    component HeadButton: Rectangle {
        id: button

        property alias text: label.text
        signal released

        width: label.implicitWidth + 96
        height: 112
        radius: height / 2
        color: area.pressed ? Theme.brandPressed : Theme.brand

        Text {
            id: label

            anchors.centerIn: parent
            color: Theme.textOnBrand
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        MouseArea {
            id: area

            anchors.fill: parent
            onReleased: button.released()
        }
    }
}
