import QtQuick
import Koutou

// The banner: a notice look for warnings and an error look for errors. A
// look is made when the banner first shows it (in that frame), not at the
// start, and kept from then on.
Item {
    id: panel

    required property AlertPanel controller

    function makeLook(look: Loader, error: bool) {
        if (look.visible && look.status === Loader.Null)
            look.setSource("AlertPanelLook.qml", {
                "controller": panel.controller,
                "error": error
            });
    }

    x: 0
    y: controller.top
    width: controller.width
    height: controller.height
    visible: controller.visible

    Loader {
        id: noticeLook

        anchors.fill: parent
        visible: panel.controller.noticeVisible
        onVisibleChanged: panel.makeLook(noticeLook, false)
        Component.onCompleted: panel.makeLook(noticeLook, false)
    }
    Loader {
        id: errorLook

        anchors.fill: parent
        visible: panel.controller.errorVisible
        onVisibleChanged: panel.makeLook(errorLook, true)
        Component.onCompleted: panel.makeLook(errorLook, true)
    }
}
