import QtQuick
import Koutou

// The tap-to-zoom picture of the level test: each press doubles it or
// brings it back, around its centre.
Image {
    id: root

    required property ImageItem controller

    source: controller.source
    fillMode: Image.PreserveAspectFit
    scale: controller.zoom
    transformOrigin: Item.Center

    MouseArea {
        anchors.fill: parent
        onPressed: mouse => root.controller.press(Qt.point(mouse.x, mouse.y),
                                                  mouse.source === Qt.MouseEventNotSynthesized)
        onReleased: mouse => root.controller.release(Qt.point(mouse.x, mouse.y))
    }
}
