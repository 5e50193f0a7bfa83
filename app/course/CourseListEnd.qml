import QtQuick
import Koutou

// The end of the course list: a spinner while a list is on its way, the
// failure with "重试" when it did not come, else the end of the list.
Item {
    id: root

    required property bool pending
    required property LoadState load

    width: 1104
    height: root.load.failed ? failure.height + 60 : 160

    LoadFailurePanel {
        id: failure
        anchors.centerIn: parent
        load: root.load
    }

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
        visible: !root.pending && !root.load.failed
        text: "没有更多了"
        color: Theme.textMuted
        font.pixelSize: Theme.fontSmall
    }
}
