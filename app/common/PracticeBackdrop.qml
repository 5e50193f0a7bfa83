import QtQuick

// The background of the practice screens: a soft green sky behind the
// teacher and a dim filter that lets the conversation read over her.
Item {
    id: root

    property bool dimmed: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#DFF5EC" }
            GradientStop { position: 0.45; color: "#F4FAF7" }
            GradientStop { position: 1.0; color: "#F4F7F6" }
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        y: 560
        height: 420
        visible: root.dimmed
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#00F4F7F6" }
            GradientStop { position: 1.0; color: "#F4F7F6" }
        }
    }
}
