import QtQuick
import Koutou

// One sentence of a report: stars, the marked sentence, its Chinese text
// and a play button for the learner's own recording.
Item {
    id: root

    required property ReportItem controller

    width: 1124
    height: column.height + 60

    Column {
        id: column

        x: 40
        y: 30
        width: parent.width - 200
        spacing: 16

        RankPanelView {
            controller: root.controller.rank
        }
        MarkedSentence {
            width: parent.width
            styledText: root.controller.styledEnglishText
            pieces: root.controller.pieces
            onWordTapped: index => root.controller.tapWord(index)
        }
        Text {
            width: parent.width
            text: root.controller.chineseText
            color: Theme.textSecondary
            font.pixelSize: Theme.fontRow
            wrapMode: Text.Wrap
            visible: root.controller.chineseVisible
        }
    }

    RoundIconButton {
        objectName: "playRecording"
        x: parent.width - width - 40
        anchors.verticalCenter: parent.verticalCenter
        icon: "qrc:/Koutou/assets/bubbles/echo.svg"
        onActivated: root.controller.pressPlay()
    }

    DashedLine {
        x: 40
        y: parent.height - 6
        width: parent.width - 80
        color: Theme.reportRowRule
    }
}
