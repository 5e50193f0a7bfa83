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

    ScreenHeader {
        title: "练习报告"
        actsOnRelease: true
        onActivated: root.backReleased()
    }

    // The button's top edge: its centre 307 units above the bottom.
    readonly property real buttonTop: root.height - 307 - 75

    // The head scrolls away with the rows; only the rows in sight are made.
    // The rows end above the button, so that the last one scrolls clear of it.
    ListView {
        id: rows

        objectName: "reportRows"
        x: 38
        y: QXClientConf.QXStateBarHeight + 150
        width: 1124
        height: root.buttonTop - 40 - y
        clip: true
        model: root.items
        header: Item {
            width: 1124
            height: headView.height + 40
            RecordHeadView {
                id: headView
                // The list makes its header in this file's scope, which the
                // linter does not follow into a header.
                controller: root.head // qmllint disable unqualified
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
        // Air below the last row.
        footer: Item {
            width: 1124
            height: 40
        }
    }

    Rectangle {
        objectName: "finishButton"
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

    // The tip of a tapped word, above the button.
    WordTipPanelView {
        controller: root.items.wordTip
        height: root.height
        cardBottom: root.buttonTop - 24
    }
}
