import QtQuick
import Koutou

// The read-after action panel: progress at the top, then the audio panel's
// buttons, or the recording panel while recording; the score feedback
// appears over them.
Item {
    id: root
    required property ActionPanel controller
    width: 1200
    // The button row: progress and robot along the top, the buttons below.
    height: 460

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
        y: 140
        // The buttons stay while the score feedback shows over them.
        visible: root.controller.buttonRowVisible
    }

    // The recording and the score feedback reach a little below the row,
    // into the page's bottom margin, and stay clear of the progress bar.
    RecordPanelView {
        controller: root.controller.recordPanel
        y: 10
    }

    ResultPanelView {
        controller: root.controller.resultPanel
        y: 40
    }
}
