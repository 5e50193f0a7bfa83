pragma ComponentBehavior: Bound

import QtQuick
import QtCharts
import Koutou

// "我的发音": the daily scores of the last 30 days as a chart, then the
// learner's weak sounds, worst first, each with its example word (a tap has
// the teacher say it slowly) and "练一练" for its drill. While loading a
// spinner turns; a failed load says why with "重试"; a learner without data
// is told what to do.
Item {
    id: root

    required property WeakSounds controller

    width: 1200
    height: QXClientConf.QXScreenHeight

    Rectangle {
        anchors.fill: parent
        color: Theme.screenBackground
    }

    ScreenHeader {
        title: "我的发音"
        onActivated: root.controller.releaseBack()
    }
    Image {
        objectName: "weakSoundsSpinner"
        x: 1200 - 72 - width
        y: QXClientConf.QXStateBarHeight + 20
        width: 64
        height: 64
        sourceSize.width: 64
        sourceSize.height: 64
        source: "qrc:/Koutou/component/WaitPanel/spinner.svg"
        visible: root.controller.loading
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: root.controller.loading
        }
    }

    // A failed load: why, and a retry. What was loaded stays below.
    Rectangle {
        id: failure

        objectName: "weakSoundsFailure"
        x: 48
        y: QXClientConf.QXStateBarHeight + 160
        width: 1104
        height: visible ? failurePanel.height + 80 : 0
        radius: Theme.radiusCard
        color: Theme.surface
        visible: root.controller.load.failed

        LoadFailurePanel {
            id: failurePanel
            anchors.centerIn: parent
            width: parent.width - 96
            load: root.controller.load
        }
    }

    // Nothing judged yet.
    Column {
        objectName: "weakSoundsEmpty"
        x: 96
        y: QXClientConf.QXStateBarHeight + 320
        width: 1008
        spacing: 32
        visible: root.controller.empty

        Text {
            width: parent.width
            text: "还没有发音数据"
            color: Theme.textPrimary
            font.pixelSize: Theme.fontHeading
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            width: parent.width
            text: "完成一次对话或跟读练习后，这里会列出你最常读错的音，给每个音准备一组专项练习，并画出你每天的得分。"
            color: Theme.textSecondary
            font.pixelSize: Theme.fontBody
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.3
        }
    }

    Flickable {
        id: list

        objectName: "weakSoundsList"
        y: failure.y + failure.height + (failure.visible ? 32 : 0)
        width: 1200
        height: root.height - y
        clip: true
        visible: root.controller.loaded && !root.controller.empty
        contentWidth: width
        contentHeight: content.height + 80

        Column {
            id: content

            width: 1200
            spacing: 32

            Item {
                width: 1200
                height: chartCard.height + 120

                Rectangle {
                    id: chartCard

                    x: 48
                    width: 1104
                    height: 700
                    radius: Theme.radiusCard
                    color: Theme.surface

                    Text {
                        x: 48
                        y: 40
                        text: "近 30 天得分"
                        color: Theme.textPrimary
                        font.pixelSize: Theme.fontLarge
                        font.bold: true
                    }
                    Text {
                        objectName: "weakSoundsNoChart"
                        anchors.centerIn: parent
                        visible: root.controller.progress.count === 0
                        text: "近 30 天还没有练习"
                        color: Theme.textMuted
                        font.pixelSize: Theme.fontBody
                    }
                    ChartView {
                        objectName: "weakSoundsChart"
                        x: 16
                        y: 110
                        width: parent.width - 32
                        height: parent.height - 120
                        visible: root.controller.progress.count > 0
                        antialiasing: true
                        backgroundColor: "transparent"
                        legend.alignment: Qt.AlignBottom
                        legend.font.pixelSize: Theme.fontSmall
                        margins.left: 0
                        margins.right: 0

                        DateTimeAxis {
                            id: days
                            min: root.controller.progress.firstDay
                            max: root.controller.progress.lastDay
                            format: "M/d"
                            tickCount: 6
                            labelsFont.pixelSize: Theme.fontCaption
                            gridLineColor: Theme.chartGrid
                        }
                        ValuesAxis {
                            id: scores
                            min: 0
                            max: 100
                            tickCount: 6
                            labelFormat: "%d"
                            labelsFont.pixelSize: Theme.fontCaption
                            gridLineColor: Theme.chartGrid
                        }
                        LineSeries {
                            id: totalSeries
                                                        name: "总分"
                            axisX: days
                            axisY: scores
                            color: Theme.chartTotal
                            width: 6
                            pointsVisible: true
                        }
                        LineSeries {
                            id: pronSeries
                                                        name: "发音"
                            axisX: days
                            axisY: scores
                            color: Theme.chartPron
                            width: 4
                            pointsVisible: true
                        }
                        LineSeries {
                            id: fluSeries
                                                        name: "流利度"
                            axisX: days
                            axisY: scores
                            color: Theme.chartFlu
                            width: 4
                            pointsVisible: true
                        }
                        VXYModelMapper {
                            // The chart module's types do not declare the model's type.
                            model: root.controller.progress // qmllint disable type
                            series: totalSeries
                            xColumn: ProgressModel.DayColumn
                            yColumn: ProgressModel.TotalColumn
                        }
                        VXYModelMapper {
                            // The chart module's types do not declare the model's type.
                            model: root.controller.progress // qmllint disable type
                            series: pronSeries
                            xColumn: ProgressModel.DayColumn
                            yColumn: ProgressModel.PronColumn
                        }
                        VXYModelMapper {
                            // The chart module's types do not declare the model's type.
                            model: root.controller.progress // qmllint disable type
                            series: fluSeries
                            xColumn: ProgressModel.DayColumn
                            yColumn: ProgressModel.FluColumn
                        }
                    }
                }
                Text {
                    x: 72
                    y: chartCard.height + 40
                    text: root.controller.sounds.count > 0 ? "常错的音（从最常错的开始）" : "还没有读错的音，继续保持！"
                    color: Theme.textPrimary
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                }
                    }

            // At most the model's bound of rows, each a card.
            Repeater {
                model: root.controller.sounds

                delegate: Rectangle {
                    id: soundCard

                    required property int index
                    required property string name
                    required property string countText
                    required property string trend
                    required property string trendText
                    required property string example

                    objectName: "weakSound_" + index
                    x: 48
                    width: 1104
                    height: 340
                    radius: Theme.radiusCard
                    color: Theme.surface

                    Text {
                        x: 48
                        y: 40
                        width: 700
                        text: soundCard.name
                        color: Theme.textPrimary
                        font.pixelSize: Theme.fontLarge
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Text {
                        x: 48
                        y: 118
                        width: 700
                        text: soundCard.countText
                        color: Theme.textSecondary
                        font.pixelSize: Theme.fontSmall
                        elide: Text.ElideRight
                    }
                    Text {
                        x: 48
                        y: 176
                        width: 700
                        text: soundCard.trendText
                        color: soundCard.trend === "better" ? Theme.trendBetter
                                                            : soundCard.trend === "worse" ? Theme.trendWorse : Theme.textMuted
                        font.pixelSize: Theme.fontSmall
                        elide: Text.ElideRight
                    }
                    // The example word: the teacher says it slowly.
                    Rectangle {
                        objectName: "weakSoundExample_" + soundCard.index
                        x: 48
                        y: 246
                        width: Math.min(exampleText.implicitWidth + 64, 700)
                        height: 60
                        radius: 30
                        visible: soundCard.example !== ""
                        color: exampleArea.pressed ? Theme.brandTintPressed : Theme.brandTint
                        Text {
                            id: exampleText
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, 636)
                            text: "例：" + soundCard.example + "  ▶"
                            color: Theme.brand
                            font.pixelSize: Theme.fontCaption
                            elide: Text.ElideRight
                        }
                        MouseArea {
                            id: exampleArea
                            anchors.fill: parent
                            anchors.margins: -12
                            onClicked: root.controller.releaseExample(soundCard.index)
                        }
                    }
                    Rectangle {
                        objectName: "weakSoundDrill_" + soundCard.index
                        x: parent.width - 48 - width
                        anchors.verticalCenter: parent.verticalCenter
                        width: 280
                        height: 120
                        radius: 60
                        color: drillArea.pressed ? Theme.brandPressed : Theme.brand
                        Text {
                            anchors.centerIn: parent
                            text: "练一练"
                            color: Theme.textOnBrand
                            font.pixelSize: Theme.fontLarge
                            font.bold: true
                        }
                        MouseArea {
                            id: drillArea
                            anchors.fill: parent
                            onClicked: root.controller.releaseDrill(soundCard.index)
                        }
                    }
                }
            }
        }
    }
}
