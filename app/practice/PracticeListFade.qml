pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// The top of the conversation fades into the page beneath the teacher: the
// page's backdrop is drawn again over the list's upper band, opaque at the
// list's top edge and clear at the band's lower edge, so that a bubble
// scrolled up under the teacher fades out instead of being cut. It must be
// a child of the page, in the page's units.
Item {
    id: root

    // The height of the page whose backdrop is drawn again.
    required property real pageHeight
    readonly property int steps: 12

    clip: true

    Repeater {
        model: root.steps

        Item {
            id: strip

            required property int index

            y: index * root.height / root.steps
            width: root.width
            height: Math.ceil(root.height / root.steps)
            clip: true
            opacity: 1 - index / root.steps

            PracticeBackdrop {
                y: -(root.y + strip.y)
                width: root.width
                height: root.pageHeight
            }
        }
    }
}
