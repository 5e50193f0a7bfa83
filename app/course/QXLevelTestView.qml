import QtQuick
import Koutou

// The level test: the teacher at the top, then the card of the current item
// in the view of its kind, the progress bar and the next button.
Item {
    id: root

    required property QXLevelTest controller
    readonly property var layout: controller.layout

    PracticeBackdrop {
        anchors.fill: parent
    }

    QXAIHumanView {
        controller: root.controller.avatar
        objectName: "avatar"
        x: (1200 - width) / 2
        y: root.layout.avatarY
    }

    PracticeDimFilter {
        x: -QXClientConf.contentLeft / QXClientConf.QXScele
        width: 1200 - 2 * x
        y: root.layout.dimFilterY
        height: root.layout.dimFilterHeight
        opaqueFrom: root.layout.dimFilterOpaqueFrom
    }

    ScreenHeader {
        onActivated: root.controller.releaseBack()
    }

    Item {
        x: root.layout.contentX
        y: root.layout.contentY
        width: 1200
        height: 1300
        scale: root.layout.contentScale
        transformOrigin: Item.TopLeft

        Rectangle {
            id: card

            x: 36
            y: 0
            width: 1128
            height: 1100
            radius: 48
            color: Theme.surface
            border.color: Theme.optionBorder
            border.width: 3

            Item {
                x: 24
                y: 48
                width: 1080
                height: 1000

                Text {
                    anchors.centerIn: parent
                    visible: root.controller.currentType === 0 && !root.controller.load.failed
                    text: "正在准备题目…"
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontBody
                }
                ChoiceItemView {
                    visible: root.controller.currentType === 1
                    controller: root.controller.transItem
                }
                ChoiceItemView {
                    visible: root.controller.currentType === 2
                    controller: root.controller.gramarItem
                }
                ReadAfterItemView {
                    visible: root.controller.currentType === 3
                    controller: root.controller.readAfterItem
                }
                ChoiceItemView {
                    visible: root.controller.currentType === 4
                    controller: root.controller.listenItem
                    playVisible: true
                    onPlayReleased: root.controller.listenItem.releasePlay()
                }
            }
        }

        // The first item did not come, or the answer did not go: the reason
        // and "重试" over the card (the item shown stays under it).
        Rectangle {
            x: card.x + 60
            y: card.y + (card.height - height) / 2
            width: card.width - 120
            height: failure.height + 96
            radius: Theme.radiusCard
            color: Theme.surface
            border.color: Theme.optionBorder
            border.width: 3
            visible: root.controller.load.failed

            LoadFailurePanel {
                id: failure
                anchors.centerIn: parent
                width: parent.width - 96
                load: root.controller.load
            }
        }

        QXProgressBarView {
            x: 60
            y: 1100 + 70
            controller: root.controller.progressBar
        }

        Rectangle {
            x: 1200 - width - 60
            y: 1100 + 40
            width: 240
            height: 112
            radius: height / 2
            opacity: root.controller.currentType === 0 || root.controller.nextPending ? 0.5 : 1.0
            color: nextArea.pressed ? Theme.brandPressed : Theme.brand

            Text {
                anchors.centerIn: parent
                text: "下一题"
                color: Theme.textOnBrand
                font.pixelSize: Theme.fontLarge
                font.bold: true
            }
            MouseArea {
                id: nextArea

                anchors.fill: parent
                onReleased: root.controller.releaseNext()
            }
        }
    }
}
