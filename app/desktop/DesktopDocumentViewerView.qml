import QtQuick
import Koutou

// The desktop host's document window: the page's text, scrolled by the
// wheel or by dragging, and the button that closes it. Drawn in design
// units at the desktop windows' scale.
Window {
    id: window

    required property DesktopDocumentViewer controller

    width: 480
    height: 640
    minimumWidth: 320
    minimumHeight: 320
    title: controller.title
    modality: Qt.ApplicationModal
    color: Theme.surface

    onClosing: controller.close()

    Shortcut {
        sequence: "Esc"
        onActivated: window.controller.close()
    }

    Item {
        id: stage

        width: window.width / scale
        height: window.height / scale
        scale: Theme.desktopWindowScale
        transformOrigin: Item.TopLeft

        Flickable {
            id: flick

            x: 64
            y: 48
            width: stage.width - 128
            height: footer.y - y
            contentWidth: width
            contentHeight: page.implicitHeight + 48
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Text {
                id: page

                objectName: "page"
                width: flick.width
                text: window.controller.text
                textFormat: window.controller.richText ? Text.RichText : Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.pixelSize: Theme.fontSmall
            }
        }

        // Where the page is, when it is longer than the window.
        Rectangle {
            x: stage.width - 32
            y: flick.y + flick.visibleArea.yPosition * flick.height
            width: 10
            height: flick.visibleArea.heightRatio * flick.height
            radius: 5
            color: Theme.divider
            visible: flick.visibleArea.heightRatio < 1
        }

        Rectangle {
            id: footer

            y: stage.height - height
            width: stage.width
            height: 208
            color: Theme.surface

            Rectangle {
                width: parent.width
                height: 2
                color: Theme.divider
            }
            Rectangle {
                id: button

                objectName: "close"
                anchors.centerIn: parent
                width: parent.width - 128
                height: 112
                radius: height / 2
                color: area.pressed ? Theme.brandPressed : Theme.brand

                Text {
                    anchors.centerIn: parent
                    text: "我知道了"
                    color: Theme.textOnBrand
                    font.pixelSize: Theme.fontBody
                    font.bold: true
                }
                MouseArea {
                    id: area

                    anchors.fill: parent
                    onClicked: window.controller.close()
                }
            }
        }
    }
}
