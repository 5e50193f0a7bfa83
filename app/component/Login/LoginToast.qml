import QtQuick
import Koutou

// A short message over the sign-in screens (the error and notice panels).
Rectangle {
    id: toast

    property string text
    property color accent: Theme.error

    width: Math.min(label.implicitWidth + 120, 1040)
    height: label.implicitHeight + 64
    radius: Theme.radiusCard
    color: "#E61F2D3D"

    Rectangle {
        x: 36
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        radius: 8
        color: toast.accent
    }
    Text {
        id: label

        x: 72
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, 1040 - 120)
        text: toast.text
        color: Theme.textOnBrand
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.Wrap
    }
}
