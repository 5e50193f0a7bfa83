pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// The content selector: the photos' thumbnails at the top, every item found
// in them with its check box, and the confirm button at the bottom.
Rectangle {
    id: root

    required property ContentSelector controller

    color: Theme.screenBackground

    // The top panel: back, title, camera and the three thumbnails.
    Item {
        width: 1200
        height: 640

        ScreenHeader {
            title: "选择练习内容"
            actsOnRelease: true
            onActivated: root.controller.releaseBack()
        }
        Image {
            x: 1200 - 48 - 104
            y: QXClientConf.QXStateBarHeight
            width: 104
            height: 104
            sourceSize.width: 104
            sourceSize.height: 104
            source: "qrc:/Koutou/assets/photo/camera.svg"
            MouseArea {
                objectName: "cameraButton"
                anchors.fill: parent
                anchors.margins: -20
                onReleased: root.controller.releaseCamera()
            }
        }

        Row {
            x: 60
            y: 270
            spacing: 30

            Repeater {
                model: root.controller.imageButtons

                delegate: Item {
                    id: slot

                    required property int index
                    required property string title
                    required property var image
                    required property bool shown

                    width: 340
                    height: 340
                    visible: shown

                    Rectangle {
                        anchors.fill: parent
                        radius: Theme.radiusSmall
                        color: Theme.photoBackground
                    }
                    PhotoItem {
                        anchors.fill: parent
                        anchors.margins: 6
                        cropToFill: true
                        image: slot.image
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 64
                        color: Theme.photoDim
                        Text {
                            anchors.centerIn: parent
                            text: slot.title
                            color: Theme.textOnBrand
                            font.pixelSize: Theme.fontSmall
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onPressed: root.controller.imageButtons.press(slot.index)
                    }
                }
            }
        }
    }

    ListView {
        id: list

        y: 640
        width: 1200
        height: root.controller.screenHeight - 216 - 640
        clip: true
        model: root.controller.items

        delegate: Item {
            id: row

            required property int index
            required property bool isTitle
            required property string label
            required property bool checked

            width: 1200
            height: isTitle ? titleRow.height : itemRow.height

            SelectAllPanelView {
                id: titleRow

                visible: row.isTitle
                label: row.label
                checked: row.checked
                onToggled: state => root.controller.items.selectGroup(row.label, state)
            }
            ContentItemRowView {
                id: itemRow

                visible: !row.isTitle
                label: row.isTitle ? "" : row.label
                checked: row.checked
                onToggled: state => root.controller.items.setRowChecked(row.index, state)
            }
        }
    }

    // The confirm button; a spinner while the scene is being created.
    Rectangle {
        x: 120
        y: root.controller.screenHeight - 216
        width: 960
        height: 150
        radius: 75
        color: confirmArea.pressed ? Theme.brandPressed : Theme.brand

        Text {
            anchors.centerIn: parent
            text: root.controller.submitting ? "正在生成练习..." : "开始练习"
            color: Theme.textOnBrand
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        MouseArea {
            id: confirmArea

            anchors.fill: parent
            enabled: !root.controller.submitting
            onReleased: root.controller.pressConfirm()
        }
    }

    // The notice for an empty selection.
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.controller.screenHeight / 2 - 80
        width: 760
        height: 160
        radius: Theme.radiusCard
        color: Theme.photoDim
        visible: root.controller.noticeVisible
        Text {
            anchors.centerIn: parent
            text: "请至少选择一项内容"
            color: Theme.textOnBrand
            font.pixelSize: Theme.fontBody
        }
    }
}
