import QtQuick
import Koutou

// One look of the banner: the notice's or the error's card with its text.
Item {
    id: look

    required property AlertPanel controller
    required property bool error

    NoticeCard {
        anchors.horizontalCenter: parent.horizontalCenter
        error: look.error
        text: look.error ? look.controller.errorText : look.controller.noticeText
    }
}
