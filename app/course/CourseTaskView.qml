pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// One course: its picture and description, then its four tasks, each with
// its study-state badge and start button.
Rectangle {
    id: root

    required property CourseTask controller

    color: Theme.screenBackground

    ScreenHeader {
        title: root.controller.unitId.length > 0 ? "第 " + root.controller.courseNumber + " 课" : ""
        onActivated: root.controller.releaseBack()
    }

    Flickable {
        x: 48
        y: QXClientConf.QXStateBarHeight + 150
        width: 1104
        height: root.height - y
        contentHeight: column.height + 80
        clip: true

        Column {
            id: column

            width: 1104
            spacing: 36

            CoursePicture {
                width: 1104
                height: 520
                radius: Theme.radiusCard
                image: root.controller.image
            }

            LoadFailurePanel {
                width: 1104
                load: root.controller.load
            }

            Text {
                width: 1104
                text: root.controller.titleText
                color: Theme.textSecondary
                font.pixelSize: Theme.fontBody
                wrapMode: Text.Wrap
                lineHeight: 1.3
            }

            Repeater {
                model: root.controller.tasks

                delegate: Rectangle {
                    id: task

                    required property int index
                    required property string title
                    required property string subtitle
                    required property int state

                    width: 1104
                    height: 220
                    radius: Theme.radiusCard
                    color: Theme.surface

                    Rectangle {
                        x: 36
                        y: (task.height - height) / 2
                        width: 136
                        height: 136
                        radius: 68
                        color: Theme.brandTint

                        Text {
                            anchors.centerIn: parent
                            text: String(task.index + 1)
                            color: Theme.brand
                            font.pixelSize: Theme.fontHeading
                            font.bold: true
                        }
                    }
                    Column {
                        x: 208
                        y: 44
                        spacing: 12

                        Row {
                            spacing: 24

                            Text {
                                text: task.title
                                color: Theme.textPrimary
                                font.pixelSize: Theme.fontLarge
                                font.bold: true
                            }
                            StudyStateBadge {
                                studyState: task.state
                            }
                        }
                        Text {
                            text: task.subtitle
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSmall
                        }
                    }
                    Rectangle {
                        x: task.width - width - 36
                        y: (task.height - height) / 2
                        width: 220
                        height: 104
                        radius: height / 2
                        opacity: root.controller.hasContent ? 1.0 : 0.4
                        color: startArea.pressed ? Theme.brandPressed : Theme.brand

                        Text {
                            anchors.centerIn: parent
                            text: task.state === 0 ? "开始" : task.state === 2 ? "再练" : "继续"
                            color: Theme.textOnBrand
                            font.pixelSize: Theme.fontBody
                            font.bold: true
                        }
                        MouseArea {
                            id: startArea

                            anchors.fill: parent
                            onReleased: root.controller.startTask(task.index)
                        }
                    }
                }
            }
        }
    }
}
