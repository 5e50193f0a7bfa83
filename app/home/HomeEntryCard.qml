import QtQuick
import Koutou

// One entry of the home screen: a rounded card with a title, a line of
// explanation and its picture. The highlighted card is brand green with
// white text and an action pill.
Rectangle {
    id: card

    property string title
    property string subtitle
    property url art
    property int artSize: 240
    property bool highlighted: false
    property string actionText
    property color tint: Theme.brandTint

    signal pressed
    signal released

    radius: Theme.radiusCard + 12
    color: highlighted ? Theme.brand : tint
    scale: area.pressed ? 0.98 : 1.0

    Behavior on scale {
        NumberAnimation {
            duration: 90
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: card.highlighted
        radius: card.radius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0.0
                color: Theme.brand
            }
            GradientStop {
                position: 1.0
                color: Theme.brandBright
            }
        }
    }

    Image {
        x: card.width - width - (card.highlighted ? 40 : 24)
        y: card.height - height - (card.highlighted ? 22 : 14)
        width: card.artSize
        height: card.artSize
        sourceSize.width: card.artSize
        sourceSize.height: card.artSize
        source: Pictures.url(card.art)
    }

    Text {
        id: titleText

        x: 56
        y: card.highlighted ? 60 : 52
        text: card.title
        color: card.highlighted ? Theme.textOnBrand : Theme.textPrimary
        font.pixelSize: Theme.fontHeading
        font.bold: true
    }
    Text {
        x: 56
        anchors.top: titleText.bottom
        anchors.topMargin: 14
        width: card.highlighted ? card.width - card.artSize - 140 : card.width - 112
        text: card.subtitle
        color: card.highlighted ? Theme.textOnBrand : Theme.textSecondary
        opacity: card.highlighted ? 0.92 : 1.0
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.Wrap
        lineHeight: 1.15
    }

    Rectangle {
        visible: card.actionText.length > 0
        x: 56
        y: card.height - height - 48
        width: actionLabel.implicitWidth + 88
        height: 84
        radius: 42
        color: Theme.surface

        Text {
            id: actionLabel

            anchors.centerIn: parent
            text: card.actionText
            color: Theme.brand
            font.pixelSize: Theme.fontSmall + 2
            font.bold: true
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        onPressed: card.pressed()
        // A release on the card (a press dragged off it is no release of it).
        onClicked: card.released()
    }
}
