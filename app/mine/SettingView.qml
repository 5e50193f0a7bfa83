pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// The practice settings: seven level buttons and three speed buttons, the
// selected one of each row highlighted.
Item {
    id: root

    required property Setting controller

    Rectangle {
        anchors.fill: parent
        color: Theme.screenBackground
    }

    ScreenHeader {
        title: "练习设置"
        onActivated: root.controller.pressBack()
    }
    Text {
        x: 1200 - 72 - width
        y: QXClientConf.QXStateBarHeight + 34
        text: root.controller.busyText
        color: Theme.textMuted
        font.pixelSize: Theme.fontSmall
    }

    component ChoiceButton: Rectangle {
        id: choice

        required property string text
        required property bool highlighted
        signal pressed
        signal released

        height: 130
        radius: 65
        color: highlighted ? (area.pressed ? Theme.choiceHighlightedPressed : Theme.choiceHighlighted)
                           : (area.pressed ? Theme.choiceNormalPressed : Theme.choiceNormal)
        border.width: highlighted ? 0 : 3
        border.color: Theme.choiceBorder

        Text {
            anchors.centerIn: parent
            text: choice.text
            color: choice.highlighted ? Theme.choiceHighlightedText : Theme.choiceNormalText
            font.pixelSize: Theme.fontLarge
            font.bold: choice.highlighted
        }
        MouseArea {
            id: area
            anchors.fill: parent
            onPressed: choice.pressed()
            onReleased: choice.released()
        }
    }

    Column {
        x: 72
        y: QXClientConf.QXStateBarHeight + 200
        width: 1056
        spacing: 40

        Text {
            text: "练习等级"
            color: Theme.textPrimary
            font.pixelSize: Theme.fontHeading
            font.bold: true
        }
        Text {
            width: parent.width
            text: "等级决定课程列表和练习内容的难度，从入门 PreA 到精通 C2。"
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
        }
        Grid {
            columns: 4
            columnSpacing: 32
            rowSpacing: 36

            Repeater {
                model: root.controller.levelButtons

                delegate: ChoiceButton {
                    required property int index
                    width: 240
                    onPressed: root.controller.pressLevel(index)
                    onReleased: root.controller.releaseLevel(index)
                }
            }
        }

        Item {
            width: 1
            height: 40
        }

        Text {
            text: "老师语速"
            color: Theme.textPrimary
            font.pixelSize: Theme.fontHeading
            font.bold: true
        }
        Text {
            width: parent.width
            text: "老师和小助手说英语的快慢。"
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
        }
        Row {
            spacing: 32

            Repeater {
                model: root.controller.speedButtons

                delegate: ChoiceButton {
                    required property int index
                    width: 330
                    onPressed: root.controller.pressSpeed(index)
                }
            }
        }

        // The stored values could not be read: the reason and "重试".
        LoadFailurePanel {
            width: parent.width
            load: root.controller.load
        }
    }
}
