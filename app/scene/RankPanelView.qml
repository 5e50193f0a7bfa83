import QtQuick
import Koutou

// Five stars in a row, filled up to the rank; 60 units each, 12 apart
// (set the view's scale for another size).
Row {
    id: root
    required property RankPanel controller
    spacing: 12

    Repeater {
        model: root.controller.starSources
        delegate: Image {
            required property string modelData
            width: 60
            height: 60
            source: modelData
            sourceSize.width: 60
            sourceSize.height: 60
        }
    }
}
