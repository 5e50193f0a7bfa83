import QtQuick
import Koutou

// A list screen of the personal area: back button and title, then the paged
// grid of scene cards, or the empty-list panel.
Item {
    id: root

    required property SceneListScreen controller

    Rectangle {
        anchors.fill: parent
        color: Theme.screenBackground
    }

    PracticeBackButton {
        y: root.controller.titleTop + 20
        onActivated: root.controller.releaseBack()
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.controller.titleTop + 30
        text: root.controller.title
        color: Theme.textPrimary
        font.pixelSize: Theme.fontHeading
        font.bold: true
    }

    SceneCardGrid {
        id: grid
        x: 30
        y: root.controller.listTop
        width: 1140
        height: root.controller.listHeight
        pager: root.controller.pager
        screen: root
    }

    SceneEmptyPanel {
        anchors.horizontalCenter: grid.horizontalCenter
        y: grid.y + 200
        visible: root.controller.pager.emptyPanelVisible && !root.controller.pager.load.failed
        text: root.controller.emptyText
    }
}
