import QtQuick
import Koutou

// What every scene card draws: the white card, the picture area (filled by
// the card's own view), the title, the difficulty, practice count and roles
// when the card has them, and the favorite or the delete button. Touches on
// the card go to its tap rule in the screen's design units. Without a card
// (a view waiting to be handed on) it draws the empty card.
Item {
    id: root

    required property SceneCard card
    readonly property bool hasDetails: root.card?.hasDetails ?? false
    readonly property bool deleteButton: root.card?.deleteButtonVisible ?? false
    // The item whose coordinates are the screen's design units.
    required property Item screen
    default property alias picture: pictureArea.data

    width: 540
    height: 590

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusCard
        color: Theme.surface
        border.color: Theme.divider
        border.width: 2
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.card !== null
        onPressed: mouse => {
            const p = mapToItem(root.screen, mouse.x, mouse.y);
            root.card.pressAt(p.x, p.y, mouse.source === Qt.MouseEventNotSynthesized);
        }
        onReleased: mouse => {
            const p = mapToItem(root.screen, mouse.x, mouse.y);
            root.card.releaseAt(p.x, p.y);
        }
        onCanceled: root.card?.cancelTouch()
    }

    Item {
        id: pictureArea
        x: 0
        y: 0
        width: 540
        height: 338
    }

    Text {
        id: title
        x: 30
        y: 362
        width: 480
        text: root.card?.title ?? ""
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.textPrimary
        font.pixelSize: Theme.fontBody
        font.bold: true
    }

    Row {
        id: details
        x: 30
        y: 432
        spacing: 20
        visible: root.hasDetails

        RankPanelView {
            anchors.verticalCenter: parent.verticalCenter
            controller: root.card?.rank ?? null
            scale: 0.6
            transformOrigin: Item.Left
            width: 5 * 36 + 4 * 7
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            // The badge is the count's width plus 26 units.
            width: count.implicitWidth + 26
            height: 50
            radius: 25
            color: Theme.brandTint
            Text {
                id: count
                anchors.centerIn: parent
                text: root.card?.timesText ?? ""
                color: Theme.brand
                font.pixelSize: Theme.fontCaption
            }
        }
    }

    Text {
        x: 30
        y: 506
        width: 480
        visible: root.hasDetails && text !== ""
        // Empty while the card has no roles line.
        text: (root.card?.role1 ?? "") === "" ? "" : root.card.role1 + "  ·  " + root.card.role2
        elide: Text.ElideRight
        color: Theme.textMuted
        font.pixelSize: Theme.fontCaption
    }

    // The modes show one of the two buttons at the same place (the delete
    // button had it when both were asked for).
    RoundCardButton {
        objectName: root.deleteButton ? "deleteButton" : "favoriteButton"
        x: 540 - 24 - width
        y: 24
        visible: root.deleteButton || (root.card?.favoriteButtonVisible ?? false)
        source: root.deleteButton ? "qrc:/Koutou/scene/art/delete.svg" : (root.card?.favoriteIcon ?? "")
        onPressed: if (!root.deleteButton) root.card.pressFavorite()
        onReleased: if (root.deleteButton) root.card.releaseDelete()
    }
}
