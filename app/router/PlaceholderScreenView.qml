import QtQuick
import Koutou

// A screen that shows only its title, for screens whose own view is not
// there yet.
Rectangle {
    id: screen

    required property SceneNode controller

    color: Theme.screenBackground

    Text {
        x: 72
        y: QXClientConf.QXStateBarHeight + 24
        text: screen.controller.title
        color: Theme.textPrimary
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        y: (parent.height - height) / 2 - 120
        width: 480
        height: 480
        sourceSize.width: 480
        sourceSize.height: 480
        source: "qrc:/Koutou/assets/placeholder/empty.svg"
    }
}
