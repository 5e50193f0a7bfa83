pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// A multiple-choice item of the level test: the question (translation and
// grammar items), buttons A to D for the options sent, the chosen one
// highlighted; the listening item has a play button in place of a question.
Item {
    id: root

    required property ChoiceItem controller
    property bool playVisible: false
    signal playReleased

    width: 1080
    height: 1000

    Text {
        id: question

        width: root.width
        visible: root.controller.showsQuestion
        text: root.controller.question
        color: Theme.textPrimary
        font.pixelSize: Theme.fontHeading
        font.bold: true
        wrapMode: Text.Wrap
    }

    Rectangle {
        id: play

        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.playVisible
        width: 420
        height: 120
        radius: height / 2
        color: playArea.pressed ? Theme.brandTintPressed : Theme.brandTint

        Text {
            anchors.centerIn: parent
            text: "▶  听句子"
            color: Theme.brand
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        MouseArea {
            id: playArea

            anchors.fill: parent
            onReleased: root.playReleased()
        }
    }

    Column {
        y: (root.playVisible ? play.height : question.height) + 60
        width: root.width
        spacing: 32

        Repeater {
            model: 4 // buttons A to D

            delegate: Rectangle {
                id: option

                required property int index
                readonly property bool chosen: root.controller.highlighted === index

                width: root.width
                height: Math.max(132, optionText.implicitHeight + 56)
                visible: index < root.controller.options.length
                radius: Theme.radiusCard
                color: chosen ? Theme.brandTint : Theme.surface
                border.width: 4
                border.color: chosen ? Theme.brand : Theme.optionBorder

                Text {
                    id: optionText

                    x: 48
                    width: parent.width - 96
                    anchors.verticalCenter: parent.verticalCenter
                    text: option.index < root.controller.options.length
                          ? root.controller.options[option.index] : ""
                    color: option.chosen ? Theme.brand : Theme.textPrimary
                    font.pixelSize: Theme.fontLarge
                    wrapMode: Text.Wrap
                }
                MouseArea {
                    anchors.fill: parent
                    onReleased: root.controller.releaseOption(option.index)
                }
            }
        }
    }
}
