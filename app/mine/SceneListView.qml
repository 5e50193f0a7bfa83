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

    ScreenHeader {
        y: root.controller.titleTop - QXClientConf.QXStateBarHeight
        title: root.controller.title
        onActivated: root.controller.releaseBack()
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
