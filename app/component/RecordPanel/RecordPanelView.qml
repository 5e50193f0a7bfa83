import QtQuick
import Koutou

// The live waveform with the cancel (on press) and confirm (on release) buttons.
Item {
    id: root
    required property RecordPanel controller
    width: 1200
    height: 510
    visible: controller.visible

    Item {
        id: field
        x: (root.width - root.controller.waveform.fieldWidth) / 2
        y: 150 - root.controller.waveform.fieldHeight / 2
        width: root.controller.waveform.fieldWidth
        height: root.controller.waveform.fieldHeight

        Repeater {
            model: root.controller.waveform
            delegate: Item {
                id: bar
                required property real barX
                required property real barY
                required property real barWidth
                required property real barHeight
                required property bool capped
                required property string barColor
                x: barX
                y: barY
                width: barWidth
                height: barHeight

                Rectangle {
                    anchors.fill: parent
                    color: bar.barColor
                }
                Rectangle {
                    visible: bar.capped
                    width: parent.width
                    height: 3
                    y: -height / 2
                    color: bar.barColor
                }
                Rectangle {
                    visible: bar.capped
                    width: parent.width
                    height: 3
                    y: parent.height - height / 2
                    color: bar.barColor
                }
            }
        }
    }

    Text {
        y: 290
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: "正在录音，说完点击完成"
        color: Theme.textHint
        font.pixelSize: Theme.fontRow
    }

    Column {
        x: 260
        y: 350
        spacing: 6
        Image {
            source: "qrc:/Koutou/assets/panels/cancel.svg"
            sourceSize.width: 110
            sourceSize.height: 110
            anchors.horizontalCenter: parent.horizontalCenter
            MouseArea {
                objectName: "cancelRecording"
                anchors.fill: parent
                onPressed: root.controller.cancel()
            }
        }
        Text {
            text: "取消"
            color: Theme.textHint
            font.pixelSize: Theme.fontButtonLabel
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }

    Column {
        x: 830
        y: 350
        spacing: 6
        Image {
            source: "qrc:/Koutou/assets/panels/confirm.svg"
            sourceSize.width: 110
            sourceSize.height: 110
            anchors.horizontalCenter: parent.horizontalCenter
            MouseArea {
                objectName: "confirmRecording"
                anchors.fill: parent
                onReleased: root.controller.confirm()
            }
        }
        Text {
            text: "完成"
            color: Theme.brand
            font.pixelSize: Theme.fontButtonLabel
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
