import QtQuick
import Koutou

// The scene library: the head with the two ways to make a scene, the
// category bar and the grid of cards; the busy panel while a scene is made.
Item {
    id: root

    required property Scene controller

    Rectangle {
        anchors.fill: parent
        color: Theme.screenBackground
    }

    Item {
        id: head
        y: root.controller.headTop
        width: 1200
        height: 440
        visible: root.controller.working

        Text {
            x: 60
            y: 20
            text: "场景库"
            color: Theme.textPrimary
            font.pixelSize: Theme.fontTitle
            font.bold: true
        }
        Text {
            x: 60
            y: 118
            text: "挑一个场景开口练，或者自己创建一个"
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
        }
        Row {
            x: 45
            y: 190
            spacing: 30

            CreationButton {
                label: "输入话题"
                hint: "描述一个话题生成对话"
                icon: "qrc:/Koutou/scene/art/topic.svg"
                onActivated: root.controller.pressTopic()
            }
            CreationButton {
                label: "拍照创建"
                hint: "拍下课本生成练习"
                icon: "qrc:/Koutou/scene/art/camera.svg"
                onActivated: root.controller.pressCamera()
            }
        }
    }

    ButtonsContainerView {
        x: 45
        y: root.controller.barTop + 20
        visible: root.controller.working
        controller: root.controller.buttons
        onButtonPressed: name => root.controller.pressCategory(name)
    }

    SceneCardGrid {
        id: grid
        x: 30
        y: root.controller.listTop
        width: 1140
        height: root.controller.listHeight
        visible: root.controller.working
        pager: root.controller.pager
        screen: root
    }

    SceneEmptyPanel {
        anchors.horizontalCenter: grid.horizontalCenter
        y: grid.y + 80
        visible: root.controller.working && root.controller.pager.emptyPanelVisible && !root.controller.pager.load.failed
        text: root.controller.contentType === "user" ? "还没有自己创建的场景" : "暂时没有场景"
    }

    WaitPanelView {
        y: root.controller.waitPanelY
        controller: root.controller.waitPanel
    }

    TextTopicPopupView {
        controller: root.controller.topicPopup
    }

    DeleteScenePanelView {
        anchors.fill: parent
        controller: root.controller.deleteScenePanel
    }
}
