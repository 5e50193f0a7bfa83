import QtQuick
import Koutou

// The banner: a notice look for warnings and an error look for errors,
// each made when the banner first shows it and kept from then on.
Item {
    id: panel

    required property AlertPanel controller

    x: 0
    y: controller.top
    width: controller.width
    height: controller.height
    visible: controller.visible

    ShownOnceLoader {
        anchors.fill: parent
        visible: panel.controller.noticeVisible
        file: Qt.resolvedUrl("AlertPanelLook.qml")
        initialProperties: ({
                "controller": panel.controller,
                "error": false
            })
    }
    ShownOnceLoader {
        anchors.fill: parent
        visible: panel.controller.errorVisible
        file: Qt.resolvedUrl("AlertPanelLook.qml")
        initialProperties: ({
                "controller": panel.controller,
                "error": true
            })
    }
}
