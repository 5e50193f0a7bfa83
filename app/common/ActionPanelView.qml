import QtQuick
import Koutou

// The read-after action panel: progress at the top, then the audio panel's
// buttons, or the recording panel while recording; the score feedback
// appears over them.
Item {
    id: root
    required property ActionPanel controller
    width: 1200
    height: 640

    QXProgressBarView {
        controller: root.controller.progressBar
        // Free talk has no end, so no progress to show.
        visible: root.controller.progressBar.total > 0
        x: 60
        y: 30
    }

    QXAIRobotView {
        controller: root.controller.robot
    }

    AudioPanelView {
        controller: root.controller.audioPanel
        y: 280
        // The buttons stay while the score feedback shows over them.
        visible: root.controller.buttonRowVisible
    }

    RecordPanelView {
        controller: root.controller.recordPanel
        y: 110
    }

    ResultPanelView {
        controller: root.controller.resultPanel
        y: 110
    }
}
