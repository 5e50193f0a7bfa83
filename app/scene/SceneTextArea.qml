import QtQuick
import Koutou

// A card's picture area holding the scene's text.
Item {
    id: root

    property string text

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusCard
        color: Theme.brandTint
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Theme.radiusCard
        color: Theme.brandTint
    }
    Text {
        x: 36
        y: 20
        text: "\u201C"
        color: Theme.brand
        font.pixelSize: Theme.fontQuoteMark
        font.bold: true
    }
    Text {
        x: 40
        y: 100
        width: 460
        height: 210
        text: root.text
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 4
        lineHeight: 1.1
        color: Theme.textSecondary
        font.pixelSize: Theme.fontSmall
    }
}
