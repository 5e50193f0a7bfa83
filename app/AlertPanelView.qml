import QtQuick
import Koutou

// The banner: a notice look for warnings and an error look for errors.
Item {
    id: panel

    required property AlertPanel controller

    x: 0
    y: controller.top
    width: controller.width
    height: controller.height
    visible: controller.visible

    component Look: Item {
        id: look

        property url background
        property alias text: label.text
        property color textColor
        // The picture is drawn when the banner first shows (in that frame),
        // not at the start, and kept from then on.
        property bool shown: false

        anchors.fill: parent
        onVisibleChanged: if (visible) look.shown = true
        Component.onCompleted: if (visible) look.shown = true

        Image {
            id: card
            source: look.shown ? look.background : ""
            anchors.horizontalCenter: parent.horizontalCenter
            width: 1080
            height: 176
            sourceSize.width: 1080
            sourceSize.height: 176
        }
        Text {
            id: label
            x: 250
            width: 860
            height: 140
            y: 12
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: parent.textColor
            font.pixelSize: 44
        }
    }

    Look {
        visible: panel.controller.noticeVisible
        background: "qrc:/Koutou/assets/alert/notice.svg"
        text: panel.controller.noticeText
        textColor: "#1F3A30"
    }
    Look {
        visible: panel.controller.errorVisible
        background: "qrc:/Koutou/assets/alert/error.svg"
        text: panel.controller.errorText
        textColor: "#8A1F1A"
    }
}
