import QtQuick
import Koutou

// The tip of a word the learner did not say well: the word (its letters
// coloured by its sounds when the server judged them), the tip in Chinese
// and two buttons, the teacher saying the word slowly and the learner's own
// recording. A tap beside the card closes it. The card lies over the
// teacher's head with its lower edge at cardBottom (above her mouth) and its
// left edge clear of the back button; a long tip makes it grow upwards, down
// over her only when the page's top is reached.
Item {
    id: root

    required property WordTipPanel controller
    // The lowest edge the card may have, in the page's units.
    property real cardBottom: height - 24

    width: 1200
    height: 1300
    visible: root.controller.open

    MouseArea {
        anchors.fill: parent
        onClicked: root.controller.close()
    }

    Rectangle {
        id: card

        objectName: "tipCard"
        x: 200
        y: Math.max(24, root.cardBottom - height)
        width: parent.width - 200 - 48
        height: column.height + 72 + (root.controller.message.length > 0 ? 60 : 0)
        radius: Theme.radiusCard
        color: Theme.surface
        border.color: Theme.divider
        border.width: 3

        // Taps on the card stay on it.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: column

            x: 44
            y: 36
            width: parent.width - 88
            spacing: 20

            Text {
                width: parent.width - 100
                text: root.controller.word
                color: Theme.textPrimary
                font.pixelSize: Theme.fontLarge
                font.bold: true
                elide: Text.ElideRight
                visible: root.controller.sounds.length === 0
            }
            // The word's letters coloured by how well each sound was said.
            Row {
                objectName: "wordSounds"
                visible: root.controller.sounds.length > 0

                Repeater {
                    model: root.controller.sounds

                    Text {
                        required property var modelData

                        text: modelData.letters
                        color: [Theme.soundPoor, Theme.soundFair, Theme.soundGood][modelData.grade]
                        font.pixelSize: Theme.fontLarge
                        font.bold: true
                    }
                }
            }
            // Lines balanced: no word left alone on the last one.
            Text {
                width: TextBalance.width(text, font, parent.width)
                text: root.controller.tip
                color: Theme.textSecondary
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
                lineHeight: 1.15
            }
            Row {
                spacing: 40

                Row {
                    spacing: 16
                    RoundIconButton {
                        icon: "qrc:/Koutou/assets/bubbles/play.svg"
                        onActivated: root.controller.hearTeacher()
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "老师慢速示范"
                        color: Theme.textCaption
                        font.pixelSize: Theme.fontSmall
                    }
                }
                Row {
                    spacing: 16
                    visible: root.controller.recordingAvailable
                    RoundIconButton {
                        icon: "qrc:/Koutou/assets/bubbles/echo.svg"
                        onActivated: root.controller.hearMine()
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "听我的录音"
                        color: Theme.textCaption
                        font.pixelSize: Theme.fontSmall
                    }
                }
            }
        }

        Text {
            x: 48
            y: parent.height - height - 24
            width: parent.width - 96
            text: root.controller.message
            color: Theme.error
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
            visible: text.length > 0
        }

        Text {
            x: parent.width - width - 40
            y: 28
            text: "×"
            color: Theme.textMuted
            font.pixelSize: Theme.fontHeading

            MouseArea {
                anchors.fill: parent
                anchors.margins: -20
                onClicked: root.controller.close()
            }
        }
    }
}
