import QtQuick
import Koutou

// The round back button at the top left of a practice screen; it acts on
// press, or on release where actsOnRelease is set.
Image {
    id: root

    property bool actsOnRelease: false
    signal activated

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
        onPressed: {
            if (!root.actsOnRelease)
                root.activated()
        }
        onReleased: {
            if (root.actsOnRelease && containsMouse)
                root.activated()
        }
    }
}
