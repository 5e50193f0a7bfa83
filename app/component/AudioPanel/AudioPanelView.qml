import QtQuick
import Koutou

// Play, record and play back, each acting on release; the play and record
// buttons give way to a spinning wait panel while the panel waits.
Item {
    id: root
    required property AudioPanel controller
    width: 1200
    height: 320

    component RoundButton: Column {
        id: button
        property string icon
        property string label
        // The name a test finds the button by.
        property string areaName
        property int size: 160
        property bool waiting: false
        signal released()
        spacing: 10
        Item {
            width: button.size
            height: button.size
            anchors.horizontalCenter: parent.horizontalCenter
            Image {
                anchors.fill: parent
                visible: !button.waiting
                source: button.icon
                sourceSize.width: button.size
            sourceSize.height: button.size
                scale: area.pressed ? 0.92 : 1.0
                Behavior on scale { NumberAnimation { duration: 80 } }
                MouseArea {
                    id: area
                    objectName: button.areaName
                    anchors.fill: parent
                    onReleased: button.released()
                }
            }
            Image {
                id: spinner
                anchors.centerIn: parent
                width: button.size * 0.7
                height: width
                visible: button.waiting
                source: "qrc:/Koutou/assets/panels/wait.svg"
                sourceSize.width: width
            sourceSize.height: height
                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                    running: spinner.visible
                }
            }
        }
        Text {
            visible: !button.waiting
            text: button.label
            color: Theme.textCaption
            font.pixelSize: Theme.fontSmall
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }

    RoundButton {
        x: 250 - width / 2
        y: 60
        icon: "qrc:/Koutou/assets/panels/play.svg"
        label: "听原音"
        areaName: "playOriginal"
        waiting: root.controller.playWaiting
        onReleased: root.controller.playReleased()
    }
    RoundButton {
        x: 600 - width / 2
        y: 20
        size: 220
        icon: "qrc:/Koutou/assets/panels/record.svg"
        label: "点击跟读"
        areaName: "recordButton"
        waiting: root.controller.recordWaiting
        onReleased: root.controller.recordReleased()
    }
    RoundButton {
        x: 950 - width / 2
        y: 60
        icon: "qrc:/Koutou/assets/panels/echo.svg"
        label: "我的录音"
        areaName: "echoButton"
        onReleased: root.controller.echoReleased()
    }
}
