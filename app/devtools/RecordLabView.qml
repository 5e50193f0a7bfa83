import QtQuick
import Koutou

// The developer screen for trying recording by hand.
Rectangle {
    id: screen
    required property RecordLab controller
    color: "#F4F7F6"

    Text {
        x: 72
        y: QXClientConf.QXStateBarHeight + 24
        text: screen.controller.title
        color: "#1F2D3D"
        font.pixelSize: 72
        font.bold: true
    }

    Rectangle {
        x: 60
        y: QXClientConf.QXStateBarHeight + 180
        width: 1080
        height: 300
        radius: 40
        color: "#ffffff"

        Text {
            anchors.centerIn: parent
            text: screen.controller.sentence
            color: "#1F2D3D"
            font.pixelSize: 64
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
        color: "#4A5550"
        font.pixelSize: 40
    }

    ActionPanelView {
        controller: screen.controller.actionPanel
        y: screen.height - height - 80
    }
}
