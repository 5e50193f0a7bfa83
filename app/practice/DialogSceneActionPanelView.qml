import QtQuick
import Koutou

// The dialog action panel: progress along the top, one large record button
// below it with the robot at its right, which give way to a waiting
// background and indicator while the server scores; the recording panel and
// the score feedback take the row's place in turn (the progress bar with it,
// so that they may reach up to the list's margin).
Item {
    id: root
    required property DialogSceneActionPanel controller
    width: 1200
    // The button row, kept low so that the conversation has the room.
    height: 300

    readonly property bool rowShown: root.controller.buttonRowVisible
                                     && !root.controller.resultPanel.visible

    QXProgressBarView {
        controller: root.controller.progressBar
        // Free talk has no end, so no progress to show.
        visible: root.controller.progressBar.total > 0 && root.rowShown
        x: 60
        y: 8
    }

    // The robot beside the record button: its place in the panel, moved
    // down to the button's line.
    Item {
        y: 40
        width: root.width
        height: root.height - y

        QXAIRobotView {
            controller: root.controller.robot
        }
    }

    Item {
        y: 36
        width: root.width
        height: 264
        // The buttons stay while the score feedback shows over them.
        visible: root.controller.buttonRowVisible

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 20
            spacing: 10
            visible: !root.controller.waiting
            Image {
                source: "qrc:/Koutou/assets/panels/record.svg"
                width: 180
                height: 180
                sourceSize.width: 180
                sourceSize.height: 180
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
            y: 20
            width: 520
            height: 180
            radius: 90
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

    // The recording reaches up into the list's margin and down into the
    // page's.
    RecordPanelView {
        controller: root.controller.recordPanel
        y: -100
    }

    // The score feedback beside the record button (which stays usable),
    // at the row's left, where nothing else is.
    ResultPanelView {
        objectName: "scoreFeedback"
        x: -350
        y: 0
        scale: 0.6
        transformOrigin: Item.Top
        controller: root.controller.resultPanel
    }
}
