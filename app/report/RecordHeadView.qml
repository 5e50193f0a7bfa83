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
            GradientStop { position: 0.0; color: Theme.brandBright }
            GradientStop { position: 1.0; color: Theme.brand }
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
            color: Theme.textOnBrandSoft
            font.pixelSize: Theme.fontMedium
        }
        Text {
            text: root.controller.totalText
            color: Theme.textOnBrand
            font.pixelSize: Theme.fontTotalScore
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
                        color: Theme.textOnBrandSoft
                        font.pixelSize: Theme.fontMedium
                        anchors.baseline: score.baseline
                    }
                    Text {
                        id: score
                        text: entry.modelData.text
                        textFormat: Text.StyledText
                        color: Theme.textOnBrand
                        font.pixelSize: Theme.fontScoreLabel
                    }
                }
                RankPanelView {
                    controller: entry.modelData.rank
                }
            }
        }
    }
}
