import QtQuick
import Koutou

// A text block's frame on the photo: the plain frame, or the focus frame
// once tapped.
Item {
    id: root

    required property QXTextBlock block

    x: block.position.x
    y: block.position.y
    width: block.size.width
    height: block.size.height

    Rectangle {
        anchors.fill: parent
        anchors.margins: -6
        color: "transparent"
        radius: 8
        border.color: Theme.textBlockFrame
        border.width: 5
        visible: !root.block.focus
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -8
        color: Theme.textBlockFocusFill
        radius: 8
        border.color: Theme.textBlockFocus
        border.width: 8
        visible: root.block.focus
    }
    MouseArea {
        objectName: "textBlock"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: root.block.press()
    }
}
