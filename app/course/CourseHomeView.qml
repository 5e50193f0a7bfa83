pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// The course tab: the title row with the level button, then the head panel,
// the course cards of the level and the end of the list, above the tab bar.
Rectangle {
    id: root

    required property CourseHome controller

    color: Theme.screenBackground

    Text {
        x: 48
        y: QXClientConf.QXStateBarHeight + 24
        text: "课程"
        color: Theme.textPrimary
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }

    Rectangle {
        id: levelButton

        x: root.width - width - 48
        y: QXClientConf.QXStateBarHeight + 24
        width: levelLabel.implicitWidth + 72
        height: 96
        radius: height / 2
        color: levelArea.pressed ? Theme.brandTintPressed : Theme.brandTint

        Text {
            id: levelLabel

            anchors.centerIn: parent
            text: root.controller.settingsButtonText
            color: Theme.brand
            font.pixelSize: Theme.fontBody
            font.bold: true
        }
        MouseArea {
            id: levelArea

            anchors.fill: parent
            onReleased: root.controller.releaseSettings()
        }
    }

    Flickable {
        id: list

        x: 48
        y: QXClientConf.QXStateBarHeight + 160
        width: 1104
        height: root.height - y - 288
        contentHeight: column.height
        clip: true

        Column {
            id: column

            width: 1104
            spacing: 36

            CourseHomeHeadView {
                controller: root.controller.head
                onStartTestReleased: root.controller.releaseStartTest()
            }
            Repeater {
                model: root.controller.cards

                delegate: CourseItemView {
                    list: list
                }
            }
            CourseListEnd {
                pending: root.controller.listPending
                load: root.controller.load
            }
        }
    }
}
