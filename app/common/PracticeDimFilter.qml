import QtQuick
import Koutou

// The dim filter over the lower part of the teacher, so that the
// conversation reads over her.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#00F4F7F6" }
        GradientStop { position: 0.7; color: Theme.screenBackground }
        GradientStop { position: 1.0; color: Theme.screenBackground }
    }
}
