import QtQuick
import Koutou

// The read-after practice: the teacher at the top, the sentence card with
// previous and next, and the read-after action panel.
Item {
    id: root

    required property ReadAfterScene controller
    readonly property var layout: controller.stage.layout

    PracticeBackdrop {
        anchors.fill: parent
    }

    Item {
        anchors.fill: parent
        visible: !root.controller.stage.waiting

        QXAIHumanView {
            controller: root.controller.avatar
            objectName: "avatar"
            x: (1200 - width) / 2
            y: root.layout.avatarY
        }

        // The lower edge of the bust fades into the page.
        PracticeDimFilter {
            objectName: "avatarDimFilter"
            // To the window's edges on a window wider than the column.
            x: -QXClientConf.contentLeft / QXClientConf.QXScele
            width: 1200 - 2 * x
            y: root.layout.dimFilterY
            height: root.layout.dimFilterHeight
            opaqueFrom: root.layout.dimFilterOpaqueFrom
        }
    }

    // Shown in the waiting view too: a scene that never comes strands nobody.
    ScreenHeader {
        actsOnRelease: true
        onActivated: root.controller.releaseBack()
    }

    Item {
        x: root.layout.contentX
        y: root.layout.contentY
        width: 1200
        height: 1300
        scale: root.layout.contentScale
        transformOrigin: Item.TopLeft
        visible: !root.controller.stage.waiting

        Rectangle {
            id: card

            objectName: "sentenceCard"
            // Below the teacher, down to the list's lower edge.
            x: 60
            y: root.layout.sentenceCardY
            width: 1080
            height: root.layout.sentenceCardHeight
            radius: 48
            color: Theme.surface
            border.color: Theme.sentenceCardBorder
            border.width: 3

            // The sentence keeps clear of the previous and next buttons at
            // either side (24 units in, 96 wide, 20 units of air).
            Column {
                anchors.centerIn: parent
                width: parent.width - 2 * (24 + 96 + 20)
                spacing: 36

                // Lines balanced: no word left alone on the last one.
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: TextBalance.width(text, font, parent.width)
                    text: root.controller.sentence.englishText
                    color: Theme.textPrimary
                    font.pixelSize: Theme.fontSentence
                    font.bold: true
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: TextBalance.width(text, font, parent.width)
                    text: root.controller.sentence.chineseText
                    color: Theme.textSecondary
                    font.pixelSize: Theme.fontMedium
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            Image {
                x: 24
                anchors.verticalCenter: parent.verticalCenter
                width: 96
                height: 96
                sourceSize.width: 96
                sourceSize.height: 96
                source: "qrc:/Koutou/assets/bubbles/previous.svg"
                visible: root.controller.previousVisible
                MouseArea {
                    objectName: "previousSentence"
                    anchors.fill: parent
                    onPressed: root.controller.pressPrevious()
                }
            }
            Image {
                x: parent.width - width - 24
                anchors.verticalCenter: parent.verticalCenter
                width: 96
                height: 96
                sourceSize.width: 96
                sourceSize.height: 96
                source: "qrc:/Koutou/assets/bubbles/next.svg"
                MouseArea {
                    objectName: "nextSentence"
                    anchors.fill: parent
                    onPressed: root.controller.pressNext()
                }
            }
        }

        ActionPanelView {
            controller: root.controller.actionPanel
            y: root.layout.readAfterPanelY
        }
    }

    WaitPanelView {
        controller: root.controller.stage.waitPanel
        y: root.layout.waitPanelY
    }
}
