pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// A paged grid of scene cards, two to a row, ending in the end-of-list panel,
// whose place on the screen it reports after every scroll and layout change.
// The grid is a list of rows: a row scrolled away hands its views on to the
// row scrolling in, so scrolling makes no new card views.
ListView {
    id: grid

    required property ScenePager pager
    // The item whose coordinates are the screen's design units.
    required property Item screen

    clip: true
    // Only the rows on the screen are made: a page's first frame makes two
    // or three row views, and a row scrolled into view takes the views of
    // one that left.
    cacheBuffer: 0
    reuseItems: true
    currentIndex: -1
    highlightFollowsCurrentItem: false
    boundsBehavior: Flickable.StopAtBounds
    model: pager.cards.rows

    delegate: Item {
        id: row

        required property SceneCard leftCard
        required property SceneCard rightCard

        width: 1140
        height: 630

        // A row the grid keeps for reuse is out of the list: Qt only stops
        // drawing it, so it is hidden, or it would still be found and
        // pressed where it was last laid out.
        ListView.onPooled: row.visible = false
        ListView.onReused: row.visible = true

        SceneCardView {
            x: 15
            y: 20
            card: row.leftCard
            screen: grid.screen
        }
        SceneCardView {
            x: 570 + 15
            y: 20
            visible: row.rightCard !== null
            card: row.rightCard
            screen: grid.screen
        }
    }

    // The end panel follows the last row, in room kept below the rows.
    bottomMargin: endPanel.height
    EndPanelView {
        id: endPanel
        y: grid.originY + grid.contentHeight
        width: grid.width
        controller: grid.pager.endPanel
    }
    // A page that failed: its reason and "重试" where the next page would come.
    LoadFailurePanel {
        x: (grid.width - width) / 2
        y: endPanel.y + (endPanel.height - height) / 2
        width: grid.width - 60
        load: grid.pager.load
    }

    function reportEnd() {
        if (!screen || !pager)
            return;
        // From the grid's own numbers, not the panel's y: its binding may
        // not have followed a new content height yet when this runs.
        const top = mapToItem(screen, 0, originY + contentHeight - contentY).y;
        const listTop = mapToItem(screen, 0, 0).y;
        const inView = visible && height > 0 && top < listTop + height && top + endPanel.height > listTop;
        pager.endPanel.reportPosition(top, inView);
    }

    onContentYChanged: reportEnd()
    onOriginYChanged: reportEnd()
    onContentHeightChanged: reportEnd()
    onHeightChanged: reportEnd()
    onVisibleChanged: reportEnd()
}
