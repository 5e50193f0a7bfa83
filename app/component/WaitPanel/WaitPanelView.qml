import QtQuick
import Koutou

// The busy panel: a turning ring over two lines of text, made when the
// panel first shows and kept from then on.
Item {
    id: panel

    required property WaitPanel controller

    width: controller.width
    height: controller.height
    visible: controller.visible

    ShownOnceLoader {
        anchors.fill: parent
        file: Qt.resolvedUrl("WaitPanelContent.qml")
        initialProperties: ({
                "controller": panel.controller
            })
    }
}
