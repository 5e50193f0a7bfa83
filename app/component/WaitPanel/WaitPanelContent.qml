import QtQuick
import Koutou

// The busy panel's ring, turning while shown, over its two lines of text.
Item {
    id: content

    required property WaitPanel controller

    Image {
        id: ring
        anchors.horizontalCenter: parent.horizontalCenter
        y: 300
        width: 200
        height: 200
        sourceSize.width: 200
        sourceSize.height: 200
        source: Pictures.url("qrc:/Koutou/component/WaitPanel/spinner.svg")
        opacity: content.controller.busy ? 1 : 0

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: content.visible && content.controller.busy
        }
    }
    Text {
        id: line1
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: ring.bottom
        anchors.topMargin: 64
        width: 1000
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: content.controller.introduceLabel1
        color: Theme.textPrimary
        font.pixelSize: Theme.fontWait
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: line1.bottom
        anchors.topMargin: 20
        width: 1000
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: content.controller.introduceLabel2
        color: Theme.textMuted
        font.pixelSize: Theme.fontBody
    }
}
