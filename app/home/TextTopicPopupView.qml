import QtQuick
import QtQuick.Controls
import Koutou

// The text-topic popup: a window over the whole screen, outside the scaled
// stage, so its controller gives its place and size in pixels and the panel
// is drawn in design units at the controller's scale.
Popup {
    id: popup

    required property TextTopicPopup controller

    parent: Overlay.overlay
    x: controller.pixelX + QXClientConf.contentLeft // in the window's column
    y: controller.pixelY
    width: controller.pixelWidth
    height: controller.pixelHeight
    padding: 0
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    background: null

    // The dim of every popup.
    Overlay.modal: Rectangle {
        color: Theme.overlayDim
    }

    Component.onCompleted: if (controller.opened) open()
    onOpened: field.forceActiveFocus()
    // Escape or the back key closes the window; the controller follows.
    onClosed: controller.close()

    Connections {
        target: popup.controller

        function onOpenedChanged() {
            if (popup.controller.opened)
                popup.open();
            else
                popup.close();
        }
    }

    Item {
        width: popup.controller.designWidth
        height: popup.controller.designHeight
        scale: popup.controller.scale
        transformOrigin: Item.TopLeft

        Rectangle {
            id: panel

            x: 60
            width: 1080
            height: 840
            radius: Theme.radiusCard + 12
            color: Theme.surface

            Text {
                x: 72
                y: 68
                text: "说说你想练习的场景"
                color: Theme.textPrimary
                font.pixelSize: Theme.fontHeading
                font.bold: true
            }
            Text {
                x: 72
                y: 150
                text: "AI 老师会按你的描述，写一段对话陪你练"
                color: Theme.textSecondary
                font.pixelSize: Theme.fontSmall
            }

            // The close button, on press and on release alike.
            Item {
                objectName: "closeButton"
                x: panel.width - width - 24
                y: 24
                width: 130
                height: 130

                Rectangle {
                    anchors.centerIn: parent
                    width: 76
                    height: 76
                    radius: 38
                    color: closeArea.pressed ? Theme.divider : Theme.controlBackground
                }
                Image {
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    sourceSize.width: 40
                    sourceSize.height: 40
                    source: "qrc:/Koutou/assets/home/close.svg"
                }
                MouseArea {
                    id: closeArea

                    anchors.fill: parent
                    onPressed: popup.controller.pressClose()
                    onReleased: popup.controller.releaseClose()
                }
            }

            Rectangle {
                x: 72
                y: 240
                width: panel.width - 144
                height: 380
                radius: Theme.radiusCard
                color: Theme.controlBackground
                border.width: field.activeFocus ? 4 : 0
                border.color: Theme.brand

                Flickable {
                    id: flick

                    anchors.fill: parent
                    anchors.margins: 36
                    contentWidth: width
                    contentHeight: field.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    TextArea.flickable: TextArea {
                        id: field

                        padding: 0
                        wrapMode: TextEdit.Wrap
                        text: popup.controller.text
                        placeholderText: "例如：在机场办理登机手续"
                        placeholderTextColor: Theme.textMuted
                        color: Theme.textPrimary
                        font.pixelSize: Theme.fontBody
                        background: null
                        // Only the learner's edits reach the controller;
                        // clearText() comes back through the binding.
                        onTextChanged: if (text !== popup.controller.text) popup.controller.editText(text)
                    }
                }
            }

            Rectangle {
                id: createButton

                x: 72
                y: 672
                width: panel.width - 144
                height: 120
                radius: Theme.radiusButton
                color: !popup.controller.createEnabled ? Theme.divider
                        : createArea.pressed ? Theme.brandPressed : Theme.brand

                Text {
                    anchors.centerIn: parent
                    text: "生成对话"
                    color: popup.controller.createEnabled ? Theme.textOnBrand : Theme.textMuted
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                }
                MouseArea {
                    id: createArea

                    anchors.fill: parent
                    enabled: popup.controller.createEnabled
                    onClicked: popup.controller.pressCreate()
                }
            }
        }
    }
}
