import QtQuick
import Koutou

// The background of the practice screens: a soft green sky behind the
// teacher.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#DFF5EC" }
        GradientStop { position: 0.45; color: "#F4FAF7" }
        GradientStop { position: 1.0; color: Theme.screenBackground }
    }
}
