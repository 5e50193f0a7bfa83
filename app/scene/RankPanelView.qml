import QtQuick
import Koutou

// Five stars in a row, filled up to the rank.
Row {
    id: root
    required property RankPanel controller
    property int starSize: 60
    spacing: starSize / 5

    Repeater {
        model: root.controller.starSources
        delegate: Image {
            required property string modelData
            width: root.starSize
            height: root.starSize
            source: modelData
            sourceSize: Qt.size(root.starSize, root.starSize)
        }
    }
}
