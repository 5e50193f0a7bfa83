import QtQuick
import Koutou

// The dim filter over the lower part of the teacher, so that the
// conversation reads over her: clear at its top, the page's colour from
// opaqueFrom of its height down.
Rectangle {
    id: root

    property real opaqueFrom: 0.7

    gradient: Gradient {
        GradientStop { position: 0.0; color: Theme.screenBackgroundClear }
        GradientStop { position: root.opaqueFrom; color: Theme.screenBackground }
        GradientStop { position: 1.0; color: Theme.screenBackground }
    }
}
