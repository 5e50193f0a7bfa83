pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// The tab bar: four buttons, each an icon over a label; the active tab shows
// its focused icon and bold green label.
Item {
    id: bar

    required property CommandBar controller

    x: 0
    y: controller.top
    width: controller.width
    height: controller.height
    visible: controller.visible

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }
    Rectangle {
        width: parent.width
        height: 2
        color: Theme.divider
    }

    Row {
        anchors.fill: parent

        Repeater {
            model: bar.controller.buttons

            delegate: Item {
                id: button

                required property int index
                required property string label
                required property string image
                required property bool boldLabelVisible
                required property bool normalLabelVisible
                required property bool initialFocus

                width: bar.width / 4
                height: bar.height
                focus: initialFocus

                Image {
                    id: icon
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 44
                    width: 96
                    height: 96
                    sourceSize.width: 96
                    sourceSize.height: 96
                    source: Pictures.url(button.image)
                    smooth: true
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: icon.bottom
                    anchors.topMargin: 12
                    text: button.label
                    visible: button.boldLabelVisible
                    color: Theme.brand
                    font.pixelSize: Theme.fontBody
                    font.bold: true
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: icon.bottom
                    anchors.topMargin: 12
                    text: button.label
                    visible: button.normalLabelVisible
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontBody
                }
                MouseArea {
                    anchors.fill: parent
                    onPressed: bar.controller.pressTab(button.index)
                }
            }
        }
    }
}
