pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import Koutou

// The main window: every screen of the router, the tab bar and the banner,
// laid out in design units (1200 wide) and scaled once to the window.
Window {
    id: window

    required property AppMain router

    width: 600
    height: 1067
    minimumWidth: 300
    minimumHeight: 480
    visible: true
    title: "口头英语"
    color: Theme.screenBackground

    // The screens in design units: 1200 across, scaled to the window's width
    // up to the widest column and centred in a wider window.
    Item {
        id: stage

        x: QXClientConf.contentLeft
        width: QXClientConf.QXBackgroudWidth
        height: QXClientConf.QXScreenHeight
        scale: QXClientConf.QXScele
        transformOrigin: Item.TopLeft
        focus: true

        Keys.onBackPressed: event => {
            window.router.handleBack();
            event.accepted = true;
        }
        Keys.onEscapePressed: event => {
            window.router.handleBack();
            event.accepted = true;
        }

        Repeater {
            model: window.router.screens

            // A screen's view is made when the screen first shows and kept
            // from then on: the screens made hidden at the start (the home
            // screen behind the sign-in) do not hold up the first frame.
            delegate: Loader {
                id: screenView

                required property SceneNode node

                width: stage.width
                height: stage.height
                visible: node.visible
                active: false
                onVisibleChanged: if (visible) screenView.active = true
                Component.onCompleted: {
                    setSource(node.viewUrl, {
                        "controller": node
                    });
                    screenView.active = visible;
                }
            }
        }

        // On a window wider than the layout's column the tab bar's ground
        // runs on to the window's edges, beneath the column's tab bar.
        Rectangle {
            visible: window.router.commandBar.visible
            x: -QXClientConf.contentLeft / QXClientConf.QXScele
            y: window.router.commandBar.top
            width: stage.width - 2 * x
            height: window.router.commandBar.height
            color: Theme.surface

            Rectangle {
                width: parent.width
                height: 2
                color: Theme.divider
            }
        }

        CommandBarView {
            controller: window.router.commandBar
        }

        AlertPanelView {
            controller: window.router.alertPanel
        }
    }
}
