import QtQuick
import Koutou

// Every kind of scene card (image, text, detailed text) in one view, so that
// a scrolling grid can hand a view on from one card to the next: the image
// card's picture once it has arrived (the placeholder art until then, and
// for good when the picture was refused), or the scene's text. A view
// without a card (the empty place of a last row) shows nothing.
SceneCardFrame {
    id: root

    readonly property bool showsPicture: root.card?.kind === "image"
    readonly property bool hasPicture: root.card?.hasPicture ?? false

    Image {
        anchors.fill: parent
        visible: root.showsPicture && !root.hasPicture
        source: "qrc:/Koutou/scene/art/picture.svg"
        sourceSize.width: 540
        sourceSize.height: 338
    }
    ScenePictureItem {
        anchors.fill: parent
        card: root.showsPicture ? root.card : null
        radius: Theme.radiusCard
        visible: root.showsPicture && root.hasPicture
    }
    SceneTextArea {
        anchors.fill: parent
        visible: root.card !== null && !root.showsPicture
        text: visible ? (root.card?.text ?? "") : ""
    }
}
