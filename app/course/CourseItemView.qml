import QtQuick
import Koutou

// One course card: picture, course number and titles, the first sentence of
// the description and the study-state badge. Taps follow the card's tap rule.
Rectangle {
    id: root

    required property CourseItem card
    // Where touches are measured, so that a scrolling list is not a tap.
    required property Item list

    width: 1104
    height: 360
    radius: Theme.radiusCard
    color: Theme.surface

    CoursePicture {
        id: picture

        x: 36
        y: 36
        width: 384
        height: 288
        image: root.card.image
    }

    Column {
        x: picture.x + picture.width + 36
        y: 40
        width: root.width - x - 36
        spacing: 14

        // A long title takes a second line (the description gives up one).
        Text {
            id: title

            width: parent.width
            text: "第 " + root.card.courseNumber + " 课  " + root.card.title
            color: Theme.textPrimary
            font.pixelSize: Theme.fontLarge
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: root.card.titleTrans
            color: Theme.textSecondary
            font.pixelSize: Theme.fontBody
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            height: title.lineCount > 1 ? 48 : 96
            text: root.card.detail
            color: Theme.textMuted
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.Wrap
            maximumLineCount: title.lineCount > 1 ? 1 : 2
            elide: Text.ElideRight
        }
    }

    StudyStateBadge {
        x: root.width - width - 36
        y: root.height - height - 32
        studyState: root.card.studyState
    }

    MouseArea {
        anchors.fill: parent
        onPressed: mouse => root.card.press(mapToItem(root.list, mouse.x, mouse.y),
                                            mouse.source === Qt.MouseEventNotSynthesized)
        onReleased: mouse => root.card.release(mapToItem(root.list, mouse.x, mouse.y))
    }
}
