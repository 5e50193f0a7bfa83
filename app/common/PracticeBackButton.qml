import QtQuick
import Koutou

// The round back button at the top left of a practice screen.
Image {
    id: root

    signal activated

    objectName: "backButton"

    x: 48
    y: QXClientConf.QXStateBarHeight
    width: 104
    height: 104
    sourceSize.width: 104
    sourceSize.height: 104
    source: "qrc:/Koutou/assets/bubbles/back.svg"

    MouseArea {
        anchors.fill: parent
        anchors.margins: -20
        onPressed: root.activated()
    }
}
