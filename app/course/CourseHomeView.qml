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

    // Only the cards in sight are made; the head scrolls away above them.
    ListView {
        id: cardList

        x: 48
        y: QXClientConf.QXStateBarHeight + 160
        width: 1104
        height: root.height - y - 288
        clip: true
        spacing: 36
        model: root.controller.cards

        // The list makes its header, cards and footer in this file's scope,
        // which the linter does not follow into them.
        // qmllint disable unqualified
        header: Item {
            width: 1104
            height: head.height + 36
            CourseHomeHeadView {
                id: head
                controller: root.controller.head
                onStartTestReleased: root.controller.releaseStartTest()
            }
        }
        delegate: CourseItemView {
            list: cardList
        }
        footer: Item {
            width: 1104
            height: end.height + 36
            CourseListEnd {
                id: end
                y: 36
                pending: root.controller.listPending
                load: root.controller.load
            }
        }
        // qmllint enable unqualified
    }
}
