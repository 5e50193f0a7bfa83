pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// The category bar: one pill per button, the pressed one highlighted.
Row {
    id: root

    required property ButtonsContainer controller
    signal buttonPressed(string name)

    spacing: 30

    Repeater {
        model: root.controller

        delegate: Rectangle {
            id: pill

            required property string name
            required property string label
            required property bool highlighted

            width: 330
            height: 110
            radius: 55
            color: pill.highlighted ? Theme.brand : Theme.surface
            border.color: pill.highlighted ? Theme.brand : Theme.divider
            border.width: 2

            Text {
                anchors.centerIn: parent
                text: pill.label
                color: pill.highlighted ? Theme.textOnBrand : Theme.textSecondary
                font.pixelSize: Theme.fontBody
                font.bold: pill.highlighted
            }
            MouseArea {
                anchors.fill: parent
                onPressed: root.buttonPressed(pill.name)
            }
        }
    }
}
