import QtQuick
import Koutou

// A paged grid of scene cards, two to a row, ending in the end-of-list panel,
// whose place on the screen it reports after every scroll and layout change.
GridView {
    id: grid

    required property ScenePager pager
    // The item whose coordinates are the screen's design units.
    required property Item screen

    clip: true
    cellWidth: 570
    cellHeight: 630
    cacheBuffer: 630
    boundsBehavior: Flickable.StopAtBounds
    model: pager.cards

    delegate: Item {
        id: cell

        required property SceneCard card
        required property string kind

        width: 570
        height: 630

        Loader {
            x: 15
            y: 20
            Component.onCompleted: {
                const views = {
                    "image": "SceneCardView.qml",
                    "text": "TextSceneCardView.qml",
                    "detailed": "TextSceneCardV1View.qml"
                };
                setSource(views[cell.kind] || views.text, {
                    "card": cell.card,
                    "screen": grid.screen
                });
            }
        }
    }

    // The footer keeps the end panel's room after the last row; the panel
    // itself lies on the same place among the grid's content.
    footer: Item {
        height: 180
    }
    EndPanelView {
        y: grid.footerItem ? grid.footerItem.y : 0
        width: grid.width
        controller: grid.pager.endPanel
    }

    function reportEnd() {
        if (!footerItem || !screen)
            return;
        const top = footerItem.mapToItem(screen, 0, 0).y;
        const listTop = mapToItem(screen, 0, 0).y;
        const inView = visible && height > 0 && top < listTop + height && top + footerItem.height > listTop;
        pager.endPanel.reportPosition(top, inView);
    }

    onContentYChanged: reportEnd()
    onContentHeightChanged: reportEnd()
    onHeightChanged: reportEnd()
    onVisibleChanged: reportEnd()
}
