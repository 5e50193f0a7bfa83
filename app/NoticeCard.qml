import QtQuick
import Koutou

// The one look of a message to the learner, the banner's and the sign-in
// screens' alike: a pale card with an icon and up to two lines of text,
// red-edged for an error, green-edged for a notice. 1080 × 176 units.
Item {
    id: card

    property bool error: false
    property string text

    width: 1080
    height: 176

    Image {
        source: card.error ? "qrc:/Koutou/assets/alert/error.svg"
                           : "qrc:/Koutou/assets/alert/notice.svg"
        anchors.fill: parent
        sourceSize.width: 1080
        sourceSize.height: 176
    }
    Text {
        x: 190
        width: 850
        height: 140
        y: 12
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        text: card.text
        color: card.error ? Theme.noticeErrorText : Theme.noticeText
        font.pixelSize: Theme.fontMedium
    }
}
