import QtQuick
import Koutou

// The header of every screen with a way back, at the same place on each:
// the round back button at the left just below the status bar allowance,
// and the title centred on the button's line. The button acts when pressed,
// or when released where the screen says so.
Item {
    id: root

    property string title
    property color titleColor: Theme.textPrimary
    property bool actsOnRelease: false
    signal activated

    width: 1200
    height: QXClientConf.QXStateBarHeight + 104

    Image {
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
            onPressed: if (!root.actsOnRelease) root.activated()
            onReleased: if (root.actsOnRelease) root.activated()
        }
    }

    Text {
        objectName: "screenTitle"
        x: 180
        y: QXClientConf.QXStateBarHeight
        width: 1200 - 2 * 180
        height: 104
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: root.title
        color: root.titleColor
        font.pixelSize: Theme.fontHeading
        font.bold: true
        visible: text.length > 0
    }
}
