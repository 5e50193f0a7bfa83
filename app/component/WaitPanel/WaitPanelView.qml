import QtQuick
import Koutou

// The busy panel: a turning ring over two lines of text, made when the
// panel first shows and kept from then on: a screen's hidden panel costs
// its first frame nothing (not even the fonts of its texts).
Item {
    id: panel

    required property WaitPanel controller

    function makeContent() {
        if (visible && content.status === Loader.Null)
            content.setSource("WaitPanelContent.qml", {
                "controller": panel.controller
            });
    }

    width: controller.width
    height: controller.height
    visible: controller.visible
    onVisibleChanged: makeContent()
    Component.onCompleted: makeContent()

    Loader {
        id: content

        anchors.fill: parent
    }
}
