import QtQuick
import Koutou

// The score feedback: the chosen image pops in with its animation ("perfect"
// bounces and spins its sparkle, "good" pops, "tryAgain" shakes) and the
// panel hides itself when the animation is over; the action panel's buttons
// stay usable beneath it meanwhile.
Item {
    id: root
    required property ResultPanel controller
    width: 1200
    height: 520
    visible: controller.visible

    Item {
        id: badge
        width: 400
        height: 480
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        transformOrigin: Item.Center

        Image {
            width: 360
            height: 360
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.controller.perfectVisible
            source: "qrc:/Koutou/assets/panels/result_perfect.svg"
            sourceSize.width: 360
            sourceSize.height: 360
        }
        Image {
            width: 360
            height: 360
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.controller.goodVisible
            source: "qrc:/Koutou/assets/panels/result_good.svg"
            sourceSize.width: 360
            sourceSize.height: 360
        }
        Image {
            width: 360
            height: 360
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.controller.tryAgainVisible
            source: "qrc:/Koutou/assets/panels/result_tryagain.svg"
            sourceSize.width: 360
            sourceSize.height: 360
        }
        Text {
            y: 380
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.fontVerdict
            font.bold: true
            color: root.controller.tryAgainVisible ? Theme.warning : Theme.brand
            text: root.controller.perfectVisible ? "太棒了！" : root.controller.goodVisible ? "不错哦！" : "再试一次"
        }
    }

    SequentialAnimation {
        id: perfect
        NumberAnimation { target: badge; property: "scale"; from: 0.3; to: 1.15; duration: 320; easing.type: Easing.OutBack }
        NumberAnimation { target: badge; property: "scale"; to: 1.0; duration: 160 }
        NumberAnimation { target: badge; property: "rotation"; from: -6; to: 6; duration: 180; loops: 3; easing.type: Easing.InOutSine }
        NumberAnimation { target: badge; property: "rotation"; to: 0; duration: 120 }
        PauseAnimation { duration: 200 }
        NumberAnimation { target: badge; property: "opacity"; to: 0; duration: 250 }
    }
    SequentialAnimation {
        id: good
        NumberAnimation { target: badge; property: "scale"; from: 0.4; to: 1.0; duration: 380; easing.type: Easing.OutBack }
        PauseAnimation { duration: 900 }
        NumberAnimation { target: badge; property: "opacity"; to: 0; duration: 300 }
    }
    SequentialAnimation {
        id: tryAgain
        NumberAnimation { target: badge; property: "scale"; from: 0.6; to: 1.0; duration: 220; easing.type: Easing.OutQuad }
        NumberAnimation { target: badge; property: "x"; from: 400 - 24; to: 400 + 24; duration: 90; loops: 4 }
        NumberAnimation { target: badge; property: "x"; to: 400; duration: 90 }
        PauseAnimation { duration: 700 }
        NumberAnimation { target: badge; property: "opacity"; to: 0; duration: 300 }
    }

    Connections {
        target: root.controller
        function onShowCountChanged() { root.play() }
        function onFeedbackChanged() { root.play() }
    }

    function play() {
        perfect.stop(); good.stop(); tryAgain.stop()
        badge.opacity = 1
        badge.rotation = 0
        badge.x = (root.width - badge.width) / 2
        const name = root.controller.animation
        if (name === "perfect") perfect.start()
        else if (name === "good") good.start()
        else if (name === "tryAgain") tryAgain.start()
    }
}
