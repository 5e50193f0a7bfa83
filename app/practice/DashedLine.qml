pragma ComponentBehavior: Bound

import QtQuick

// A dashed rule 6 units thick with 20-unit dashes.
Row {
    id: root

    property color color: Theme.dashedRule

    height: 6
    spacing: 14
    clip: true

    Repeater {
        model: Math.max(0, Math.floor((root.width + root.spacing) / (20 + root.spacing)))
        Rectangle {
            width: 20
            height: 6
            radius: 3
            color: root.color
        }
    }
}
