import QtQuick
import Koutou

// The one look of a popup: the whole window dimmed, the tab bar and the
// margins of a wide window included, nothing behind it taking a touch, and
// its card (the children) drawn in design units in the window's column, as
// the screens are. It lies over the window of `host`, the view that has it.
Item {
    id: root

    required property Item host
    property bool opened: false
    default property alias content: page.data
    // The page's height in design units, for placing the card.
    readonly property real pageHeight: page.height

    parent: host.Window.window ? host.Window.window.contentItem : host
    x: 0
    y: 0
    z: 1000
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    visible: opened

    Rectangle {
        anchors.fill: parent
        color: Theme.overlayDim
    }
    MouseArea {
        anchors.fill: parent // nothing below takes a touch
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: page

        x: QXClientConf.contentLeft
        width: 1200
        height: QXClientConf.QXScele > 0 ? root.height / QXClientConf.QXScele : root.height
        scale: QXClientConf.QXScele
        transformOrigin: Item.TopLeft
    }
}
