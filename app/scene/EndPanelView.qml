import QtQuick
import Koutou

// The end of a paged list: a turning spinner while a page is on its way.
Item {
    id: root

    required property EndPanel controller

    height: 180

    Image {
        anchors.centerIn: parent
        width: 84
        height: 84
        sourceSize.width: 84
        sourceSize.height: 84
        visible: root.controller.waiting
        source: "qrc:/Koutou/component/WaitPanel/spinner.svg"

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: root.controller.waiting
        }
    }
}
