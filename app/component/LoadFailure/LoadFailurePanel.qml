import QtQuick
import Koutou

// What a screen shows where its content failed to load: the reason and a
// "重试" button that loads it again. Hidden while nothing failed.
Column {
    id: root

    required property LoadState load

    visible: root.load.failed
    spacing: 28
    width: 1000

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: root.load.failureText
        color: Theme.textSecondary
        font.pixelSize: Theme.fontSmall
    }
    Rectangle {
        objectName: "retryButton"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 260
        height: 96
        radius: 48
        color: retryArea.pressed ? Theme.brandPressed : Theme.brand

        Text {
            anchors.centerIn: parent
            text: "重试"
            color: Theme.textOnBrand
            font.pixelSize: Theme.fontSmall
            font.bold: true
        }
        MouseArea {
            id: retryArea
            anchors.fill: parent
            onClicked: root.load.pressRetry()
        }
    }
}
