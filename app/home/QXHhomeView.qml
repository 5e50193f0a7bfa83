import QtQuick
import Koutou

// The home screen: the teacher on a soft sky, and the card area with the
// greeting and the three entries. The tab bar covers the lowest 288 units.
Item {
    id: root

    required property QXHhome controller

    HomeBackdrop {
        anchors.fill: parent
    }

    QXAIHumanView {
        controller: root.controller.avatar
        visible: !root.controller.waiting
        x: (1200 - width * root.controller.avatarScale) / 2
        y: root.controller.avatarY
        scale: root.controller.avatarScale
        transformOrigin: Item.TopLeft
    }

    // Started offline: the stored sign-in stands; the server could not be
    // asked about it. "重试" asks again.
    Rectangle {
        x: 60
        y: QXClientConf.QXStateBarHeight + 24
        width: 1080
        height: offline.height + 60
        radius: Theme.radiusCard
        color: Theme.surface
        visible: root.controller.accountCheck.failed

        LoadFailurePanel {
            id: offline
            anchors.centerIn: parent
            width: parent.width - 80
            load: root.controller.accountCheck
        }
    }

    Item {
        id: cardArea

        y: root.controller.cardAreaY
        width: 1200
        height: 1318
        visible: !root.controller.waiting

        // The sheet runs on under the tab bar; only its top corners show.
        Rectangle {
            width: parent.width
            height: parent.height + 120
            radius: 72
            color: Theme.surface
        }

        Text {
            x: 80
            y: 64
            width: 1040
            text: root.controller.welcomeText
            color: Theme.textPrimary
            font.pixelSize: Theme.fontHeading + 4
            font.bold: true
            lineHeight: 0.95
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }

        // The learner's worst sound, once practices show one.
        Rectangle {
            objectName: "weakSoundCue"
            x: 1200 - 60 - width
            y: 36
            width: Math.min(cueText.implicitWidth + 72, 560)
            height: 76
            radius: 38
            color: cueArea.pressed ? Theme.brandTintPressed : Theme.brandTint
            visible: root.controller.weakSoundCue.text !== ""

            Text {
                id: cueText
                anchors.centerIn: parent
                width: Math.min(implicitWidth, 488)
                text: root.controller.weakSoundCue.text + "  ›"
                color: Theme.brand
                font.pixelSize: Theme.fontCaption
                font.bold: true
                elide: Text.ElideRight
            }
            MouseArea {
                id: cueArea
                anchors.fill: parent
                onClicked: root.controller.releaseWeakSoundCue()
            }
        }

        HomeEntryCard {
            x: 60
            y: 250
            width: 1080
            height: 356
            title: "说个话题"
            subtitle: "说出想练的场景，AI 老师为你写一段对话"
            art: "qrc:/Koutou/assets/home/topic.svg"
            artSize: 300
            highlighted: true
            actionText: "去创建"
            onPressed: root.controller.pressTopicEntry()
        }

        HomeEntryCard {
            x: 60
            y: 636
            width: 522
            height: 366
            title: "拍照学习"
            subtitle: "拍下课本，跟读练习"
            art: "qrc:/Koutou/assets/home/camera.svg"
            artSize: 184
            tint: Theme.cameraTint
            onPressed: root.controller.pressCameraEntry()
        }

        HomeEntryCard {
            x: 618
            y: 636
            width: 522
            height: 366
            title: "自由对话"
            subtitle: "和 AI 老师随便聊聊"
            art: "qrc:/Koutou/assets/home/freetalk.svg"
            artSize: 184
            tint: Theme.freeTalkTint
            onReleased: root.controller.releaseFreeTalkEntry()
        }
    }

    WaitPanelView {
        controller: root.controller.waitPanel
        y: root.controller.waitPanelY
    }

    // The text-topic window is made when it first opens and kept from then
    // on: it alone on this screen needs the controls module, whose loading
    // would hold up the home screen's first frame.
    Loader {
        id: topicPopupView

        function makeWhenOpened() {
            if (root.controller.topicPopup.opened && status === Loader.Null)
                setSource("TextTopicPopupView.qml", {
                    "controller": root.controller.topicPopup
                });
        }

        Component.onCompleted: makeWhenOpened()
    }

    Connections {
        target: root.controller.topicPopup

        function onOpenedChanged() {
            topicPopupView.makeWhenOpened();
        }
    }
}
