pragma ComponentBehavior: Bound
import QtQuick
import Koutou

// A sentence as the server marked it. With the server's word-by-word
// judgement (`pieces`) each word is its own label and a red or yellow word
// with a tip is underlined and can be tapped; without it the whole marked
// sentence is one label.
Item {
    id: root

    property string styledText
    property var pieces: []
    property int pixelSize: Theme.fontLarge
    signal wordTapped(int index)

    implicitHeight: root.pieces.length > 0 ? flow.implicitHeight : whole.implicitHeight

    Text {
        id: whole

        width: root.width
        visible: root.pieces.length === 0
        text: root.styledText
        textFormat: Text.StyledText
        color: Theme.textPrimary
        font.pixelSize: root.pixelSize
        wrapMode: Text.Wrap
    }

    Flow {
        id: flow

        width: root.width
        visible: root.pieces.length > 0
        spacing: Math.round(root.pixelSize * 0.28)

        Repeater {
            model: root.pieces

            delegate: Text {
                id: piece

                required property var modelData

                text: piece.modelData.styled
                textFormat: Text.StyledText
                color: Theme.textPrimary
                font.pixelSize: root.pixelSize
                font.underline: piece.modelData.tappable

                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    enabled: piece.modelData.tappable
                    onClicked: root.wordTapped(piece.modelData.index)
                }
            }
        }
    }
}
