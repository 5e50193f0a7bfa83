import QtQuick
import Koutou

// What the report screen and the past practice viewer share: the head, the
// rows below it, and one wide button 77 units from the left and 307 above
// the bottom.
Item {
    id: root

    property RecordHead head
    property RecordContentItems items
    property string buttonText
    signal buttonReleased
    signal backReleased

    Rectangle {
        anchors.fill: parent
        color: Theme.screenBackground
    }

    Text {
        x: 180
        y: QXClientConf.QXStateBarHeight + 14
        text: "练习报告"
        color: Theme.textPrimary
        font.pixelSize: 60
        font.bold: true
    }
    Image {
        x: 48
        y: QXClientConf.QXStateBarHeight
        width: 104
        height: 104
        sourceSize.width: 104
        sourceSize.height: 104
        source: "qrc:/Koutou/assets/bubbles/back.svg"
        MouseArea {
            anchors.fill: parent
            anchors.margins: -20
            onReleased: root.backReleased()
        }
    }

    // The head scrolls away with the rows; only the rows in sight are made.
    ListView {
        id: rows

        x: 38
        y: QXClientConf.QXStateBarHeight + 150
        width: 1124
        height: root.height - y
        clip: true
        model: root.items
        header: Item {
            width: 1124
            height: headView.height + 40
            RecordHeadView {
                id: headView
                controller: root.head
            }
        }
        delegate: Rectangle {
            id: rowBox

            required property var item

            width: 1124
            height: row.height
            color: Theme.surface
            ReportItemView {
                id: row
                controller: rowBox.item
            }
        }
        // Room below the last row, clear of the button.
        footer: Item {
            width: 1124
            height: 360
        }
    }

    Rectangle {
        x: 77
        y: root.height - 307 - height / 2
        width: 1200 - 2 * 77
        height: 150
        radius: 75
        color: area.pressed ? Theme.brandPressed : Theme.brand
        Text {
            anchors.centerIn: parent
            text: root.buttonText
            color: Theme.textOnBrand
            font.pixelSize: Theme.fontHeading
            font.bold: true
        }
        MouseArea {
            id: area
            anchors.fill: parent
            onReleased: root.buttonReleased()
        }
    }

    // The tip of a tapped word, over the bottom of the screen.
    WordTipPanelView {
        controller: root.items.wordTip
        y: root.height - height
        height: root.height
    }
}
