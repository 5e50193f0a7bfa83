import QtQuick
import Koutou

// A round icon button of a bubble; shows a spinner in its place while busy.
Item {
    id: root

    property url icon
    property bool busy: false
    property bool checked: false
    signal activated

    width: 88
    height: 88

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.checked ? Theme.brand : (area.pressed ? Theme.brandTintPressed : Theme.controlBackground)
        visible: !root.busy
    }
    Image {
        anchors.centerIn: parent
        source: root.icon
        sourceSize.width: 52
        sourceSize.height: 52
        visible: !root.busy
    }
    Image {
        id: spinner

        anchors.centerIn: parent
        source: "qrc:/Koutou/assets/panels/wait.svg"
        sourceSize.width: 64
        sourceSize.height: 64
        visible: root.busy
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: spinner.visible
        }
    }
    MouseArea {
        id: area

        anchors.fill: parent
        enabled: !root.busy
        onPressed: root.activated()
    }
}
