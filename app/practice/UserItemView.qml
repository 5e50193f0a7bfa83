import QtQuick
import Koutou

// One scored recording of the learner: a green bubble on the right with the
// sentence as the server marked it, the two scores, a badge and a play button.
Item {
    id: root

    required property UserItem controller

    width: 1200
    height: bubble.height + 38

    Rectangle {
        id: bubble

        x: root.width - width - 48
        width: 960
        height: content.height + 26 + 40
        radius: Theme.radiusCard
        color: Theme.surface
        border.color: Theme.learnerBubbleBorder
        border.width: 3

        Column {
            id: content

            x: 44
            y: 30
            width: parent.width - 88 - 120
            spacing: 18

            MarkedSentence {
                width: parent.width
                styledText: root.controller.styledDisplayText
                pieces: root.controller.pieces
                onWordTapped: index => root.controller.tapWord(index)
            }
            Row {
                spacing: 36
                Text {
                    text: "流利度 " + root.controller.fluScoreText
                    color: Theme.textSecondary
                    font.pixelSize: Theme.fontNote
                }
                Text {
                    text: "发音 " + root.controller.pronScoreText
                    color: Theme.textSecondary
                    font.pixelSize: Theme.fontNote
                }
            }
            DashedLine {
                width: parent.width
                color: Theme.brand
                visible: root.controller.chineseText.length > 0
            }
            Text {
                width: parent.width
                text: root.controller.chineseText
                color: Theme.textSecondary
                font.pixelSize: Theme.fontRow
                wrapMode: Text.Wrap
                visible: text.length > 0
            }
        }

        RoundIconButton {
            x: parent.width - width - 36
            y: 30
            icon: "qrc:/Koutou/assets/bubbles/echo.svg"
            onActivated: root.controller.pressPlay()
        }

        // The badge sits beside the bubble's upper left corner, clear of
        // the text (which starts 44 units in).
        Image {
            objectName: "scoreBadge"
            x: -width + 36
            y: -12
            width: 120
            height: 120
            sourceSize.width: 120
            sourceSize.height: 120
            source: root.controller.badgeImage
            visible: root.controller.badgeImage.length > 0
        }
    }
}
