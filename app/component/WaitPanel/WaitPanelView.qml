import QtQuick
import Koutou

// The busy panel: a turning ring over two lines of text.
Item {
    id: panel

    required property WaitPanel controller

    width: controller.width
    height: controller.height
    visible: controller.visible

    Image {
        id: ring
        anchors.horizontalCenter: parent.horizontalCenter
        y: 300
        width: 200
        height: 200
        sourceSize.width: 200
        sourceSize.height: 200
        // Drawn when first shown: a screen's hidden panel costs its first frame nothing.
        source: panel.controller.visible ? Pictures.url("qrc:/Koutou/component/WaitPanel/spinner.svg") : ""

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: panel.visible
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
        text: panel.controller.introduceLabel1
        color: Theme.textPrimary
        font.pixelSize: 50
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: line1.bottom
        anchors.topMargin: 20
        width: 1000
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: panel.controller.introduceLabel2
        color: Theme.textMuted
        font.pixelSize: Theme.fontBody
    }
}
