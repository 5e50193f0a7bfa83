pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// The conversation: bubbles oldest first, then the end panel; it follows the
// newest bubble one displayed frame after the list has grown, and keeps
// following it while a bubble at the end grows (a translation opening),
// until the learner drags the list away from its end.
ListView {
    id: root

    required property ConversationModel conversation
    // Whether the list keeps its end in sight as its content grows.
    property bool followsEnd: false

    model: conversation
    clip: true
    spacing: 0
    boundsBehavior: Flickable.StopAtBounds

    onMovementStarted: followsEnd = false
    onMovementEnded: followsEnd = atYEnd
    onContentHeightChanged: if (followsEnd) positionViewAtEnd()
    onHeightChanged: if (followsEnd) positionViewAtEnd()

    // Each row loads its bubble's view with the bubble as its controller.
    delegate: Loader {
        id: row

        required property var item
        required property string kind

        width: root.width
        Component.onCompleted: {
            if (row.kind === "TeacherItem") {
                setSource("TeacherItemView.qml", { "controller": row.item });
            } else if (row.kind === "RobotItem") {
                setSource("RobotItemView.qml", { "controller": row.item });
            } else if (row.kind === "UserItem") {
                setSource("UserItemView.qml", { "controller": row.item });
            } else {
                setSource("ConversationEndPanel.qml");
            }
        }
    }

    function scrollToEndNextFrame() {
        root.followsEnd = true;
        const window = root.Window.window;
        if (!window) {
            root.positionViewAtEnd();
            return;
        }
        const once = function () {
            window.afterAnimating.disconnect(once);
            root.positionViewAtEnd();
        };
        window.afterAnimating.connect(once);
    }

    Connections {
        // Seen as a plain object: the type checker of this Qt does not know
        // the list model's base classes.
        target: root.conversation as QtObject
        function onScrollToEndRequested() {
            root.scrollToEndNextFrame();
        }
    }
}
