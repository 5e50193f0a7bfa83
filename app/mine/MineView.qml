pragma ComponentBehavior: Bound

import QtQuick
import Koutou

// The personal tab: the learner's card (name, level, level test), three
// entries (settings, history, favorites), the menu and sign-out, in one
// scroll list above the tab bar (with the weak sounds' entry); the nickname and deletion popups on top.
Item {
    id: root

    required property Mine controller

    width: 1200
    height: QXClientConf.QXScreenHeight

    Rectangle {
        anchors.fill: parent
        color: Theme.screenBackground
    }

    Flickable {
        id: list

        width: 1200
        height: root.controller.listHeight
        // Unclipped, so that the learner's card's green reaches the edges
        // of a wide window; the page's top and the tab bar bound it anyway.
        clip: false
        contentWidth: width
        contentHeight: content.height

        Column {
            id: content

            width: 1200
            // Compact enough that every entry and 退出登录 stay above the tab
            // bar on a phone's screen (2134 units high).
            spacing: 28

            // The learner's card.
            Rectangle {
                width: 1200
                height: QXClientConf.QXStateBarHeight + 340
                color: Theme.brand

                // On a window wider than the layout's column the green runs
                // on to the window's edges.
                Rectangle {
                    z: -1
                    x: -QXClientConf.contentLeft / QXClientConf.QXScele
                    width: parent.width - 2 * x
                    height: parent.height
                    color: Theme.brand
                }

                Rectangle {
                    id: avatar
                    x: 72
                    y: QXClientConf.QXStateBarHeight + 50
                    width: 220
                    height: 220
                    radius: 110
                    color: Theme.brandTint
                    clip: true
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 40
                        width: 90
                        height: 90
                        radius: 45
                        color: Theme.brand
                    }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 145
                        width: 160
                        height: 140
                        radius: 70
                        color: Theme.brand
                    }
                }

                Item {
                    id: nameRow
                    x: avatar.x + avatar.width + 48
                    y: avatar.y + 24
                    width: 1200 - x - 72
                    height: 100

                    Text {
                        id: nameLabel
                        width: Math.min(implicitWidth, nameRow.width - editHint.width - 24)
                        text: root.controller.shownName
                        color: Theme.textOnBrand
                        font.pixelSize: Theme.fontTitle
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Text {
                        id: editHint
                        anchors.left: nameLabel.right
                        anchors.leftMargin: 24
                        anchors.verticalCenter: nameLabel.verticalCenter
                        text: "修改"
                        color: Theme.brandTint
                        font.pixelSize: Theme.fontSmall
                    }
                    MouseArea {
                        anchors.fill: parent
                        onReleased: root.controller.releaseName()
                    }
                }

                Text {
                    x: nameRow.x
                    y: nameRow.y + 120
                    width: nameRow.width
                    text: root.controller.levelLine
                    color: Theme.textOnBrand
                    font.pixelSize: Theme.fontBody
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                Image {
                    x: 1200 - 72 - width
                    y: QXClientConf.QXStateBarHeight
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
            }

            // The record did not come: the reason and "重试".
            Rectangle {
                x: 48
                width: 1104
                height: failure.height + 72
                visible: root.controller.load.failed
                radius: Theme.radiusCard
                color: Theme.surface

                LoadFailurePanel {
                    id: failure
                    anchors.centerIn: parent
                    width: parent.width - 96
                    load: root.controller.load
                }
            }

            // Settings, history and favorites: a short press opens them.
            Row {
                x: 48
                spacing: 36

                Repeater {
                    model: [
                        { "title": "练习设置", "hint": "等级与语速", "entry": Mine.SettingsEntry },
                        { "title": "练习记录", "hint": "看看练过的", "entry": Mine.HistoryEntry },
                        { "title": "我的收藏", "hint": "收藏的场景", "entry": Mine.FavoritesEntry }
                    ]

                    delegate: Rectangle {
                        id: entryCard

                        required property var modelData

                        width: 344
                        height: 210
                        radius: Theme.radiusCard
                        color: entryArea.pressed ? Theme.brandTintPressed : Theme.surface

                        Text {
                            x: 48
                            y: 44
                            text: entryCard.modelData.title
                            color: Theme.textPrimary
                            font.pixelSize: Theme.fontLarge
                            font.bold: true
                        }
                        Text {
                            x: 48
                            y: 120
                            text: entryCard.modelData.hint
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontSmall
                        }
                        MouseArea {
                            id: entryArea
                            anchors.fill: parent
                            onPressed: mouse => root.controller.pressEntry(entryCard.modelData.entry,
                                                                           mouse.source === Qt.MouseEventNotSynthesized)
                            onReleased: root.controller.releaseEntry(entryCard.modelData.entry)
                            onCanceled: root.controller.cancelEntry()
                        }
                    }
                }
            }

            // The learner's weak sounds, their drills and the score chart.
            Rectangle {
                id: weakSoundsEntry

                objectName: "weakSoundsEntry"
                x: 48
                width: 1104
                height: 170
                radius: Theme.radiusCard
                color: weakSoundsArea.pressed ? Theme.brandTintPressed : Theme.surface

                Text {
                    x: 48
                    y: 34
                    text: "我的发音"
                    color: Theme.textPrimary
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                }
                Text {
                    x: 48
                    y: 104
                    width: 900
                    text: "常读错的音、专项练习和每天的得分"
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontSmall
                    elide: Text.ElideRight
                }
                Text {
                    x: parent.width - 48 - width
                    anchors.verticalCenter: parent.verticalCenter
                    text: "›"
                    color: Theme.textMuted
                    font.pixelSize: Theme.fontHeading
                }
                MouseArea {
                    id: weakSoundsArea
                    anchors.fill: parent
                    onPressed: mouse => root.controller.pressEntry(Mine.WeakSoundsEntry,
                                                                   mouse.source === Qt.MouseEventNotSynthesized)
                    onReleased: root.controller.releaseEntry(Mine.WeakSoundsEntry)
                    onCanceled: root.controller.cancelEntry()
                }
            }

            // The menu: contact, about, agreement, deletion, level test.
            Rectangle {
                x: 48
                width: root.controller.menu.width
                height: root.controller.menu.height
                radius: Theme.radiusCard
                color: Theme.surface

                Repeater {
                    model: root.controller.menu.entries

                    delegate: Item {
                        id: menuRow

                        required property var modelData
                        required property int index

                        y: modelData.y
                        width: root.controller.menu.width
                        height: modelData.height

                        Text {
                            x: 56
                            anchors.verticalCenter: parent.verticalCenter
                            text: menuRow.modelData.text
                            color: menuRow.index === MineMenuPanel.DeleteUser ? Theme.danger
                                                                              : Theme.textPrimary
                            font.pixelSize: Theme.fontBody
                        }
                        Text {
                            x: parent.width - 56 - width
                            anchors.verticalCenter: parent.verticalCenter
                            text: "›"
                            color: Theme.textMuted
                            font.pixelSize: Theme.fontHeading
                        }
                        Rectangle {
                            x: 56
                            y: parent.height - 2
                            width: parent.width - 112
                            height: 2
                            color: Theme.divider
                            visible: menuRow.index < MineMenuPanel.AreaCount - 1
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onPressed: mouse => root.controller.menu.pressAt(mouse.x, mouse.y,
                                                                     mouse.source === Qt.MouseEventNotSynthesized)
                    onReleased: mouse => root.controller.menu.releaseAt(mouse.x, mouse.y)
                    onCanceled: root.controller.menu.cancelPress()
                }
            }

            Rectangle {
                objectName: "logoutButton"
                x: 48
                width: 1104
                height: 140
                radius: Theme.radiusButton
                color: logoutArea.pressed ? Theme.controlBackground : Theme.surface
                Text {
                    anchors.centerIn: parent
                    text: "退出登录"
                    color: Theme.textSecondary
                    font.pixelSize: Theme.fontLarge
                }
                MouseArea {
                    id: logoutArea
                    anchors.fill: parent
                    onReleased: root.controller.releaseLogout()
                }
            }

            Item {
                width: 1200
                height: 24
            }
        }
    }

    UserNamePopupView {
        host: root
        controller: root.controller.namePopup
    }

    DeleteUserPopupView {
        host: root
        controller: root.controller.deletePopup
    }
}
