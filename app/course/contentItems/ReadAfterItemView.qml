import QtQuick
import Koutou

// The read-aloud item of the level test: the sentence, its score once the
// server has scored a recording, and the audio panel (play, record, play
// back) that gives way to the recording panel while the learner speaks.
Item {
    id: root

    required property ReadAfterItem controller

    width: 1080
    height: 1000

    Text {
        id: hint

        width: root.width
        text: "请朗读下面的句子"
        color: Theme.textSecondary
        font.pixelSize: Theme.fontBody
    }

    Text {
        id: sentence

        y: hint.height + 40
        width: TextBalance.width(text, font, root.width)
        text: root.controller.englishPart
        color: Theme.textPrimary
        font.pixelSize: Theme.fontHeading
        font.bold: true
        wrapMode: Text.Wrap
        lineHeight: 1.2
    }

    // Its Chinese in the hint's style: what it means, not what to read.
    Text {
        id: translation

        objectName: "readAloudChinese"
        y: sentence.y + sentence.height + (text.length > 0 ? 20 : 0)
        width: root.width
        visible: text.length > 0
        text: root.controller.chinesePart
        color: Theme.textSecondary
        font.pixelSize: Theme.fontBody
        wrapMode: Text.Wrap
    }

    Text {
        y: (translation.visible ? translation.y + translation.height : sentence.y + sentence.height) + 36
        width: root.width
        text: root.controller.scoring ? "评分中…" : root.controller.score > 0
                                        ? "得分 " + Math.round(root.controller.score) : ""
        color: Theme.brand
        font.pixelSize: Theme.fontLarge
        font.bold: true
    }

    AudioPanelView {
        x: (root.width - width) / 2
        y: root.height - height
        visible: !root.controller.recordPanelVisible
        controller: root.controller.audioPanel
    }

    RecordPanelView {
        x: (root.width - width) / 2
        y: root.height - height
        visible: root.controller.recordPanelVisible
        controller: root.controller.recordPanel
    }
}
