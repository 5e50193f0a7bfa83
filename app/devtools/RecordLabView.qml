import QtQuick
import Koutou

// The developer screen for trying recording by hand.
Rectangle {
    id: screen
    required property RecordLab controller
    color: Theme.screenBackground

    Text {
        x: 72
        y: QXClientConf.QXStateBarHeight + 24
        text: screen.controller.title
        color: Theme.textPrimary
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }

    Rectangle {
        x: 60
        y: QXClientConf.QXStateBarHeight + 180
        width: 1080
        height: 300
        radius: 40
        color: Theme.surface

        Text {
            anchors.centerIn: parent
            text: screen.controller.sentence
            color: Theme.textPrimary
            font.pixelSize: Theme.fontLabSentence
        }
    }

    RankPanelView {
        controller: screen.controller.rankPanel
        x: (screen.width - width) / 2
        y: QXClientConf.QXStateBarHeight + 520
    }

    Text {
        width: screen.width
        y: QXClientConf.QXStateBarHeight + 620
        horizontalAlignment: Text.AlignHCenter
        text: screen.controller.status
        color: Theme.textCaption
        font.pixelSize: Theme.fontBody
    }

    ActionPanelView {
        controller: screen.controller.actionPanel
        y: screen.height - height - 80
    }
}
