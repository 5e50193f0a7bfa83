import QtQuick
import QtQuick.Window

Window {
    width: 600
    height: 1067
    visible: true
    color: "#F4F7F6"

    Text {
        anchors.centerIn: parent
        text: "口头英语"
        font.pixelSize: 36
    }
}
