import QtQuick
import Koutou

// The conversation: bubbles oldest first, then the end panel; it follows the
// newest bubble one displayed frame after the list has grown.
ListView {
    id: root

    required property ConversationModel conversation

    model: conversation
    clip: true
    spacing: 0
    boundsBehavior: Flickable.StopAtBounds

    delegate: Loader {
        id: row

        required property var item
        required property string kind

        width: root.width
        sourceComponent: kind === "TeacherItem" ? teacher : kind === "RobotItem" ? robot
                                                                                 : kind === "UserItem" ? user : endPanel

        Component {
            id: teacher
            TeacherItemView {
                controller: row.item
            }
        }
        Component {
            id: robot
            RobotItemView {
                controller: row.item
            }
        }
        Component {
            id: user
            UserItemView {
                controller: row.item
            }
        }
        Component {
            id: endPanel
            Item {
                objectName: "EndPanel"
                width: root.width
                height: 60
            }
        }
    }

    function scrollToEndNextFrame() {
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
        target: root.conversation
        function onScrollToEndRequested() {
            root.scrollToEndNextFrame();
        }
    }
}
