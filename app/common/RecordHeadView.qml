import QtQuick
import Koutou

// The head of a report: the robot's pose and the total, then pronunciation
// and fluency in large type with their stars.
Item {
    id: root

    required property RecordHead controller

    width: 1124
    height: 620

    Rectangle {
        anchors.fill: parent
        radius: 56
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#01D28C" }
            GradientStop { position: 1.0; color: "#00ac73" }
        }
    }

    Image {
        x: 60
        y: 40
        width: 300
        height: 300
        sourceSize.width: 300
        sourceSize.height: 300
        source: root.controller.poseImage
    }

    Column {
        x: 420
        y: 70
        spacing: 8
        Text {
            text: "总分"
            color: "#E6FFF4"
            font.pixelSize: 44
        }
        Text {
            text: root.controller.totalText
            color: "#FFFFFF"
            font.pixelSize: 180
            font.bold: true
        }
    }

    Row {
        x: 60
        y: 380
        spacing: 80

        Repeater {
            model: [
                { "label": "发音", "text": root.controller.pronText, "rank": root.controller.pronRank },
                { "label": "流利度", "text": root.controller.fluText, "rank": root.controller.fluRank }
            ]
            delegate: Column {
                id: entry

                required property var modelData

                spacing: 10
                Row {
                    spacing: 20
                    Text {
                        text: entry.modelData.label
                        color: "#E6FFF4"
                        font.pixelSize: 44
                        anchors.baseline: score.baseline
                    }
                    Text {
                        id: score
                        text: entry.modelData.text
                        textFormat: Text.StyledText
                        color: "#FFFFFF"
                        font.pixelSize: 48
                    }
                }
                RankPanelView {
                    controller: entry.modelData.rank
                }
            }
        }
    }
}
