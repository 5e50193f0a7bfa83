import QtQuick
import Koutou

// What an empty scene list shows.
Column {
    id: root

    property string text

    spacing: 30

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 360
        height: 360
        sourceSize.width: 360
        sourceSize.height: 360
        source: "qrc:/Koutou/assets/empty/empty-list.svg"
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.text
        color: Theme.textMuted
        font.pixelSize: Theme.fontBody
    }
}
