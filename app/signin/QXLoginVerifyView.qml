pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Koutou

// The code screen: four boxes for the four digits sent to the number.
Item {
    id: root

    required property QXLoginVerify controller

    LoginBackdrop {
        anchors.fill: parent
    }

    ScreenHeader {
        onActivated: root.controller.pressBack()
    }

    Text {
        id: title

        x: 100
        y: QXClientConf.QXStateBarHeight + 300
        text: "输入验证码"
        color: Theme.textPrimary
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }
    Text {
        id: hint

        x: 100
        anchors.top: title.bottom
        anchors.topMargin: 24
        width: 1000
        text: root.controller.hintText
        color: Theme.textSecondary
        font.pixelSize: Theme.fontBody
        wrapMode: Text.Wrap
    }

    Row {
        id: boxRow

        x: 100
        y: QXClientConf.QXStateBarHeight + 620
        spacing: 56

        Repeater {
            id: boxes

            model: 4

            delegate: Rectangle {
                id: box

                required property int index

                width: 208
                height: 232
                radius: Theme.radiusCard
                color: Theme.surface
                border.width: input.activeFocus ? 5 : 2
                border.color: input.activeFocus ? Theme.brand : Theme.divider

                TextInput {
                    id: input

                    anchors.fill: parent
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    text: root.controller.boxes[box.index]
                    color: Theme.textPrimary
                    font.pixelSize: Theme.fontCodeDigit
                    font.bold: true
                    inputMethodHints: Qt.ImhDigitsOnly
                    readOnly: root.controller.busy
                    focus: box.index === 0
                    onTextEdited: root.controller.editBox(box.index, text)
                    Component.onCompleted: if (box.index === 0) forceActiveFocus()

                    Connections {
                        target: root.controller

                        function onFocusMoved(index: int) {
                            if (index === box.index)
                                input.forceActiveFocus();
                        }
                    }
                }
            }
        }
    }

    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        y: boxRow.y + 232 + 80
        width: 110
        height: 110
        running: root.controller.busy
        visible: running
    }

    LoginToast {
        anchors.horizontalCenter: parent.horizontalCenter
        y: boxRow.y + 232 + 240
        visible: root.controller.errorVisible
        text: root.controller.errorText
    }
}
