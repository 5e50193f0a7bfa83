import QtQuick
import Koutou

// The dialog practice: the teacher at the top, the conversation and the
// action panel below; the busy panel until the teacher starts speaking.
Item {
    id: root

    required property DialogScene controller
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

    // Shown in the waiting view too: a scene that never comes strands nobody.
    PracticeBackButton {
        objectName: "backButton"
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

    // Bubbles scrolled up beneath the teacher fade out.
    PracticeListFade {
        objectName: "listFade"
        x: root.layout.contentX
        y: root.layout.contentY
        width: 1200 * root.layout.contentScale
        height: 70 * root.layout.contentScale
        pageHeight: root.height
        visible: !root.controller.stage.waiting
    }

    WaitPanelView {
        controller: root.controller.stage.waitPanel
        y: root.layout.waitPanelY
    }
}
