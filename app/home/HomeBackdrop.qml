import QtQuick
import Koutou

// The sky behind the teacher on the home screen: the practice screens' soft
// green, with two pale rings for depth. The rings come in the frame after the
// window's first: a large round shape is drawn at its item's size in
// software, and the two took about 5 ms of the app's first frame.
Rectangle {
    id: backdrop

    gradient: Theme.sky

    // On a window wider than the layout's column the sky runs on to the
    // window's edges, beneath the column's.
    Rectangle {
        z: -1
        x: -QXClientConf.contentLeft / QXClientConf.QXScele
        width: parent.width - 2 * x
        height: parent.height
        gradient: Theme.sky
    }

    Loader {
        id: rings
        anchors.fill: parent
        active: false
        asynchronous: true
        sourceComponent: Component {
            Item {
                Rectangle {
                    x: -260
                    y: -180
                    width: 760
                    height: 760
                    radius: 380
                    color: "transparent"
                    border.width: 90
                    border.color: Theme.skyRing
                }
                Rectangle {
                    x: 820
                    y: 180
                    width: 560
                    height: 560
                    radius: 280
                    color: Theme.skyDisc
                }
            }
        }
    }

    Connections {
        target: rings.Window.window
        enabled: !rings.active
        function onFrameSwapped() { afterFrame.start() }
    }
    // Made after the frame's signal has been handled, not inside it.
    Timer {
        id: afterFrame
        interval: 0
        onTriggered: rings.active = true
    }
}
