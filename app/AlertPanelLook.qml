import QtQuick
import Koutou

// One look of the banner: the notice's or the error's picture with its text.
Item {
    id: look

    required property AlertPanel controller
    required property bool error

    Image {
        source: look.error ? "qrc:/Koutou/assets/alert/error.svg"
                            : "qrc:/Koutou/assets/alert/notice.svg"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 1080
        height: 176
        sourceSize.width: 1080
        sourceSize.height: 176
    }
    Text {
        x: 250
        width: 860
        height: 140
        y: 12
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        text: look.error ? look.controller.errorText : look.controller.noticeText
        color: look.error ? "#8A1F1A" : "#1F3A30"
        font.pixelSize: 44
    }
}
