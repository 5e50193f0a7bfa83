import QtQuick
import Koutou

// A course picture, a plain tint until it has arrived.
Rectangle {
    id: root

    required property CourseImage image

    color: Theme.brandTint
    radius: Theme.radiusSmall
    clip: true

    Image {
        anchors.fill: parent
        source: root.image.source
        fillMode: Image.PreserveAspectCrop
        visible: root.image.loaded
    }
}
