import QtQuick
import Koutou

// The bubble of a teacher or robot line (see TeacherItemView, RobotItemView).
Item {
    id: root

    required property LineItem controller
    property color separatorColor
    property color bubbleColor
    property color textColor
    property bool alignRight: false

    width: 1200
    height: bubble.height + 38

    Rectangle {
        id: bubble

        x: root.alignRight ? root.width - width - 48 : 48
        width: 960
        // The Chinese line's bottom when the translation shows, else the button row's.
        height: (root.controller.translationShown ? chinese.y + chinese.height : buttons.y + buttons.height) + 30
        radius: Theme.radiusCard
        color: root.bubbleColor
        border.color: Qt.darker(root.bubbleColor, 1.06)
        border.width: 2

        Text {
            id: english

            x: 44
            y: 32
            // Lines balanced: no word left alone on the last one.
            width: TextBalance.width(text, font, bubble.width - 88)
            text: root.controller.englishText
            color: root.textColor
            font.pixelSize: Theme.fontLarge
            wrapMode: Text.Wrap
        }

        Row {
            id: buttons

            x: 44
            y: english.y + english.height + 20
            spacing: 28

            RoundIconButton {
                icon: "qrc:/Koutou/assets/bubbles/play.svg"
                busy: root.controller.waiting
                onActivated: root.controller.pressPlay()
            }
            RoundIconButton {
                icon: "qrc:/Koutou/assets/bubbles/translate.svg"
                checked: root.controller.translationShown
                onActivated: root.controller.pressTranslate()
            }
        }

        DashedLine {
            id: separator

            x: 44
            y: buttons.y + buttons.height + 22
            width: parent.width - 88
            color: root.separatorColor
            visible: root.controller.translationShown
        }

        Text {
            id: chinese

            x: 44
            y: separator.y + 28
            width: parent.width - 88
            text: root.controller.chineseText
            color: Theme.textSecondary
            font.pixelSize: Theme.fontBody
            wrapMode: Text.Wrap
            visible: root.controller.translationShown
        }
    }
}
