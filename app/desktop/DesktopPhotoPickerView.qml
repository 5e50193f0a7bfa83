pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Koutou

// The desktop host's photo window, which stands in for the phone's camera:
// the camera mode, the batch switch, the photos taken so far, and the
// buttons that pick photos, end the batch or cancel. Drawn in design units
// at the desktop windows' scale.
Window {
    id: window

    required property DesktopPhotoPicker controller

    width: 640
    height: 480
    minimumWidth: 640
    minimumHeight: 480
    title: "拍照 / 选择照片"
    // As the phone's camera does, the window holds the app until it ends.
    modality: Qt.ApplicationModal
    color: Theme.screenBackground

    // The window's close is a cancel; a window ended otherwise is already done.
    onClosing: controller.cancel()

    Shortcut {
        sequence: "Esc"
        enabled: !fileDialog.visible
        onActivated: window.controller.cancel()
    }

    component DialogButton: Rectangle {
        id: button

        property alias text: label.text
        property bool primary: false
        signal clicked

        width: 300
        height: 112
        radius: height / 2
        color: primary ? (area.pressed ? Theme.brandPressed : Theme.brand)
                       : (area.pressed ? Theme.choiceNormalPressed : Theme.choiceNormal)
        border.width: primary ? 0 : 3
        border.color: Theme.choiceBorder

        Text {
            id: label

            anchors.centerIn: parent
            color: button.primary ? Theme.textOnBrand : Theme.textPrimary
            font.pixelSize: Theme.fontSmall
            font.bold: button.primary
        }
        MouseArea {
            id: area

            anchors.fill: parent
            onClicked: button.clicked()
        }
    }

    Item {
        id: stage

        width: window.width / scale
        height: window.height / scale
        scale: Theme.desktopWindowScale
        transformOrigin: Item.TopLeft

        Rectangle {
            id: panel

            x: 64
            y: 64
            width: stage.width - 128
            height: stage.height - 128
            radius: Theme.radiusCard
            color: Theme.surface

            Text {
                id: modeTitle

                x: 64
                y: 56
                text: "识别方式"
                color: Theme.textSecondary
                font.pixelSize: Theme.fontSmall
            }

            Row {
                id: modes

                x: 64
                y: modeTitle.y + modeTitle.height + 28
                spacing: 24

                Repeater {
                    model: window.controller.modeLabels

                    Rectangle {
                        id: mode

                        required property int index
                        required property string modelData
                        readonly property bool chosen: mode.index === window.controller.modeIndex

                        objectName: "mode" + index
                        width: (panel.width - 128 - 3 * modes.spacing) / 4
                        height: 112
                        radius: height / 2
                        color: chosen ? (modeArea.pressed ? Theme.choiceHighlightedPressed
                                                          : Theme.choiceHighlighted)
                                      : (modeArea.pressed ? Theme.choiceNormalPressed
                                                          : Theme.choiceNormal)
                        border.width: chosen ? 0 : 3
                        border.color: Theme.choiceBorder

                        Text {
                            anchors.centerIn: parent
                            text: mode.modelData
                            color: mode.chosen ? Theme.choiceHighlightedText : Theme.choiceNormalText
                            font.pixelSize: Theme.fontSmall
                            font.bold: mode.chosen
                        }
                        MouseArea {
                            id: modeArea

                            anchors.fill: parent
                            onClicked: window.controller.chooseMode(mode.index)
                        }
                    }
                }
            }

            // The batch switch: the box and its label, one target.
            Item {
                id: batch

                objectName: "batch"
                x: 64
                y: modes.y + modes.height + 56
                width: batchBox.width + 24 + batchLabel.implicitWidth
                height: 80

                Rectangle {
                    id: batchBox

                    anchors.verticalCenter: parent.verticalCenter
                    width: 56
                    height: 56
                    radius: Theme.radiusSmall
                    color: window.controller.batch ? Theme.brand : Theme.surface
                    border.width: window.controller.batch ? 0 : 4
                    border.color: Theme.choiceBorder

                    Text {
                        anchors.centerIn: parent
                        visible: window.controller.batch
                        text: "✓"
                        color: Theme.textOnBrand
                        font.pixelSize: Theme.fontSmall
                        font.bold: true
                    }
                }
                Text {
                    id: batchLabel

                    x: batchBox.width + 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: "连续拍多张（批量）"
                    color: Theme.textPrimary
                    font.pixelSize: Theme.fontBody
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: window.controller.setBatch(!window.controller.batch)
                }
            }

            Text {
                objectName: "taken"
                x: 64
                y: batch.y + batch.height + 24
                visible: text.length > 0
                text: window.controller.takenText
                color: Theme.textCaption
                font.pixelSize: Theme.fontSmall
            }

            Row {
                x: panel.width - width - 64
                y: panel.height - height - 64
                spacing: 24

                DialogButton {
                    objectName: "cancel"
                    text: "取消"
                    onClicked: window.controller.cancel()
                }
                DialogButton {
                    objectName: "finish"
                    visible: window.controller.canFinish
                    text: "完成"
                    onClicked: window.controller.finish()
                }
                DialogButton {
                    objectName: "pick"
                    primary: true
                    text: "选择图片…"
                    onClicked: fileDialog.open()
                }
            }
        }
    }

    // Cancelling the picker goes back to the window.
    FileDialog {
        id: fileDialog

        objectName: "fileDialog"
        title: window.controller.pickTitle
        currentFolder: window.controller.pickFolder
        nameFilters: window.controller.nameFilters
        fileMode: window.controller.picksSeveral ? FileDialog.OpenFiles : FileDialog.OpenFile
        onAccepted: window.controller.pickFiles(selectedFiles)
    }
}
