import QtQuick
import Koutou

// The end of the course list: a spinner while a list is on its way.
Item {
    id: root

    required property bool pending

    width: 1104
    height: 160

    Image {
        anchors.centerIn: parent
        width: 80
        height: 80
        sourceSize.width: 80
        sourceSize.height: 80
        source: "qrc:/Koutou/component/WaitPanel/spinner.svg"
        visible: root.pending
        RotationAnimator on rotation {
            running: root.pending
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
    Text {
        anchors.centerIn: parent
        visible: !root.pending
        text: "没有更多了"
        color: Theme.textMuted
        font.pixelSize: Theme.fontSmall
    }
}
