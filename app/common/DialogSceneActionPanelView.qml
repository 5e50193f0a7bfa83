import QtQuick
import Koutou

// The dialog action panel: progress at the top and one large record button,
// which gives way to a waiting background and indicator while the server
// scores; the recording panel and the score feedback take its place in turn.
Item {
    id: root
    required property DialogSceneActionPanel controller
    width: 1200
    height: 640

    QXProgressBarView {
        controller: root.controller.progressBar
        // Free talk has no end, so no progress to show.
        visible: root.controller.progressBar.total > 0
        x: 60
        y: 30
    }

    QXAIRobotView {
        controller: root.controller.robot
    }

    Item {
        y: 280
        width: root.width
        height: 320
        // The buttons stay while the score feedback shows over them.
        visible: root.controller.buttonRowVisible

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 20
            spacing: 10
            visible: !root.controller.waiting
            Image {
                source: "qrc:/Koutou/assets/panels/record.svg"
                sourceSize.width: 220
            sourceSize.height: 220
                anchors.horizontalCenter: parent.horizontalCenter
                scale: area.pressed ? 0.92 : 1.0
                Behavior on scale { NumberAnimation { duration: 80 } }
                MouseArea {
                    id: area
                    objectName: "recordButton"
                    anchors.fill: parent
                    onReleased: root.controller.recordReleased()
                }
            }
            Text {
                text: "点击录音"
                color: Theme.textCaption
                font.pixelSize: Theme.fontSmall
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }

        Rectangle {
            visible: root.controller.waiting
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            width: 520
            height: 200
            radius: 100
            color: Theme.brandTint
            Row {
                anchors.centerIn: parent
                spacing: 28
                Image {
                    id: spinner
                    width: 96
                    height: 96
                    source: "qrc:/Koutou/assets/panels/wait.svg"
                    sourceSize.width: 96
            sourceSize.height: 96
                    anchors.verticalCenter: parent.verticalCenter
                    RotationAnimator on rotation {
                        from: 0
                        to: 360
                        duration: 900
                        loops: Animation.Infinite
                        running: spinner.visible
                    }
                }
                Text {
                    text: "正在评分…"
                    color: Theme.brand
                    font.pixelSize: Theme.fontBody
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    RecordPanelView {
        controller: root.controller.recordPanel
        y: 110
    }

    ResultPanelView {
        controller: root.controller.resultPanel
        y: 110
    }
}
