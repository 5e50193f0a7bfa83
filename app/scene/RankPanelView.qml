pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// Five stars in a row, filled up to the rank; 60 units each, 12 apart
// (set the view's scale for another size).
Row {
    id: root
    required property RankPanel controller
    spacing: 12

    // Always five stars: a new rank changes their pictures, not the stars
    // (none drawn while a card view waits for its card).
    Repeater {
        model: 5
        delegate: Image {
            required property int index
            width: 60
            height: 60
            source: root.controller?.starUrls[index] ?? ""
            sourceSize.width: 60
            sourceSize.height: 60
        }
    }
}
