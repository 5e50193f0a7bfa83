import QtQuick
import Koutou

// The image card: the scene's picture once it has arrived, the placeholder
// art until then (and for good when the picture was refused).
SceneCardFrame {
    id: root

    Image {
        anchors.fill: parent
        visible: !root.card.hasPicture
        source: "qrc:/Koutou/scene/art/picture.svg"
        sourceSize.width: 540
        sourceSize.height: 338
    }
    ScenePictureItem {
        anchors.fill: parent
        card: root.card
        radius: Theme.radiusCard
        visible: root.card.hasPicture
    }
}
