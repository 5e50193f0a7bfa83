import QtQuick
import Koutou

// Free talk: the same stage as the dialog practice, without an end.
Item {
    id: root

    required property FreeTalkScene controller
    readonly property var layout: controller.stage.layout

    PracticeBackdrop {
        anchors.fill: parent
    }

    Item {
        anchors.fill: parent
        visible: !root.controller.stage.waiting

        QXAIHumanView {
            controller: root.controller.practice.avatar
            x: (1200 - width) / 2
            y: 300 + root.layout.avatarOffsetY
        }

        // The lower edge of the bust fades into the page.
        PracticeDimFilter {
            width: 1200
            y: 300 + root.layout.avatarOffsetY + 720 - 150
            height: 170
        }
    }

    PracticeBackButton {
        onActivated: root.controller.pressBack()
    }

    Item {
        x: root.layout.contentX
        y: root.layout.contentY
        width: 1200
        height: 1300
        scale: root.layout.contentScale
        transformOrigin: Item.TopLeft
        visible: !root.controller.stage.waiting

        ConversationListView {
            conversation: root.controller.practice.conversation
            width: 1200
            height: root.layout.listHeight
        }

        DialogSceneActionPanelView {
            controller: root.controller.practice.actionPanel
            y: 1300 - height
        }

        WordTipPanelView {
            controller: root.controller.practice.wordTip
        }
    }

    WaitPanelView {
        controller: root.controller.stage.waitPanel
        y: root.layout.waitPanelY
    }
}
