import QtQuick
import Koutou

// A course picture, a plain tint until it has arrived.
Rectangle {
    id: root

    required property CourseImage image

    color: Theme.brandTint
    radius: Theme.radiusSmall
    clip: true

    // Decoded at the size it is drawn, cropped to it.
    CoursePictureItem {
        anchors.fill: parent
        image: root.image
        visible: root.image.loaded
    }
}
