import QtQuick
import Koutou

// The badge of a study state: pending (0), studying (1) or finished (2).
Rectangle {
    id: root

    required property int studyState

    width: label.implicitWidth + 48
    height: 64
    radius: 32
    color: root.studyState === 2 ? Theme.badgeFinished : root.studyState === 1
                                   ? Theme.badgeStudying : Theme.badgePending

    Text {
        id: label

        anchors.centerIn: parent
        text: root.studyState === 2 ? "已完成" : root.studyState === 1 ? "学习中" : "未开始"
        color: Theme.textOnBrand
        font.pixelSize: Theme.fontSmall
    }
}
