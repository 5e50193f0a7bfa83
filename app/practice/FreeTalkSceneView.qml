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

    ScreenHeader {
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
            objectName: "conversationList"
            conversation: root.controller.practice.conversation
            y: root.layout.listTop
            width: 1200
            height: root.layout.listHeight
        }

        DialogSceneActionPanelView {
            controller: root.controller.practice.actionPanel
            y: root.layout.actionPanelY
        }

        // The hint popup, over the list while it is open.
        RobotHintPanelView {
            objectName: "hintPanel"
            controller: root.controller.practice.hintPanel
        }
    }

    // Bubbles scrolled up beneath the teacher fade out.
    PracticeListFade {
        objectName: "listFade"
        // To the window's edges on a window wider than the column.
        x: root.layout.contentX - QXClientConf.contentLeft / QXClientConf.QXScele
        y: root.layout.contentY + root.layout.listTop * root.layout.contentScale
        width: 1200 * root.layout.contentScale - 2 * (x - root.layout.contentX)
        height: root.layout.fadeHeight * root.layout.contentScale
        pageHeight: root.height
        visible: !root.controller.stage.waiting
    }

    // A tip over the teacher's head: her mouth, which holds the sound's
    // shape, the conversation and the buttons stay in sight.
    WordTipPanelView {
        controller: root.controller.practice.wordTip
        width: 1200
        height: root.height
        cardBottom: root.layout.tipCardBottom
    }

    WaitPanelView {
        controller: root.controller.stage.waitPanel
        y: root.layout.waitPanelY
    }
}
