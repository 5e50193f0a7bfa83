import QtQuick
import Koutou

// The phone-number sign-in screen.
Item {
    id: root

    required property QXLogin controller

    LoginBackdrop {
        anchors.fill: parent
    }

    Image {
        x: 100
        y: QXClientConf.QXStateBarHeight + 120
        width: 200
        height: 200
        sourceSize.width: 200
        sourceSize.height: 200
        source: Pictures.url("qrc:/Koutou/signin/logo.svg")
    }
    Text {
        id: title

        x: 100
        y: QXClientConf.QXStateBarHeight + 380
        text: "手机号登录"
        color: Theme.textPrimary
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }
    Text {
        x: 100
        anchors.top: title.bottom
        anchors.topMargin: 24
        width: 1000
        text: "未注册的手机号验证后将自动创建账号"
        color: Theme.textSecondary
        font.pixelSize: Theme.fontBody
        wrapMode: Text.Wrap
    }

    Rectangle {
        id: field

        x: 100
        y: QXClientConf.QXStateBarHeight + 640
        width: 1000
        height: 150
        radius: 75
        color: Theme.surface
        border.width: phone.activeFocus ? 4 : 2
        border.color: phone.activeFocus ? Theme.brand : Theme.divider

        Text {
            id: prefix

            x: 64
            anchors.verticalCenter: parent.verticalCenter
            text: "+86"
            color: Theme.textPrimary
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        Rectangle {
            x: prefix.x + prefix.width + 32
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 56
            color: Theme.divider
        }
        // The number: a plain text input with its placeholder, laid out and
        // coloured as the controls' text field, which this first screen does
        // without so that the start does not wait for the controls module.
        TextInput {
            id: phone

            x: prefix.x + prefix.width + 68
            width: field.width - x - 64
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 4
            verticalAlignment: TextInput.AlignVCenter
            text: root.controller.phoneText
            color: Theme.textPrimary
            selectionColor: Theme.textSelection
            selectedTextColor: Theme.textOnSelection
            font.pixelSize: Theme.fontLarge
            font.letterSpacing: 2
            inputMethodHints: Qt.ImhDialableCharactersOnly
            maximumLength: 20
            focus: true
            onTextEdited: root.controller.setPhoneText(text)
            Component.onCompleted: {
                forceActiveFocus();
                cursorPosition = length;
            }
            Keys.onReturnPressed: root.controller.pressGetCode()

            Text {
                x: phone.leftPadding
                width: phone.width - phone.leftPadding
                height: phone.height
                visible: !phone.length && !phone.preeditText
                text: "请输入手机号"
                color: Theme.textMuted
                font: phone.font
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
    }

    Rectangle {
        id: getCode

        objectName: "getCodeButton"
        x: 100
        y: field.y + field.height + 80
        width: 1000
        height: 150
        radius: 75
        color: !root.controller.getCodeEnabled ? Theme.brandDisabled
                : getCodeArea.pressed ? Theme.brandPressed : Theme.brand

        Text {
            anchors.centerIn: parent
            visible: !root.controller.busy
            text: "获取验证码"
            color: Theme.textOnBrand
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        // Made while the code is asked for: the busy ring is the controls'.
        Loader {
            anchors.centerIn: parent
            width: 90
            height: 90
            active: root.controller.busy
            source: "LoginBusyIndicator.qml"
        }
        MouseArea {
            id: getCodeArea

            anchors.fill: parent
            enabled: root.controller.getCodeEnabled && !root.controller.busy
            onPressed: root.controller.pressGetCode()
        }
    }

    // The agreement: the tick box and the two documents.
    Item {
        id: agreement

        x: 100
        y: getCode.y + getCode.height + 56
        width: 1000
        height: 120

        Item {
            id: tickBox

            objectName: "agreementTickBox"
            width: 100
            height: 100

            Rectangle {
                anchors.centerIn: parent
                width: 48
                height: 48
                radius: 24
                visible: !root.controller.agreed
                color: "transparent"
                border.width: 4
                border.color: root.controller.noticeVisible ? Theme.warning : Theme.textMuted
            }
            Image {
                anchors.centerIn: parent
                width: 48
                height: 48
                sourceSize.width: 48
                sourceSize.height: 48
                visible: root.controller.agreed
                source: Pictures.url("qrc:/Koutou/signin/tick.svg")
            }
            MouseArea {
                anchors.fill: parent
                anchors.margins: -16
                onReleased: root.controller.releaseAgreement(!root.controller.agreed)
            }
        }
        Row {
            x: 100
            anchors.verticalCenter: tickBox.verticalCenter
            spacing: 0

            Text {
                text: "我已阅读并同意"
                color: Theme.textSecondary
                font.pixelSize: Theme.fontSmall
                MouseArea {
                    anchors.fill: parent
                    onReleased: root.controller.releaseAgreement(!root.controller.agreed)
                }
            }
            Text {
                text: "《用户服务协议》"
                color: Theme.brand
                font.pixelSize: Theme.fontSmall
                MouseArea {
                    anchors.fill: parent
                    onReleased: root.controller.releaseServiceAgreement()
                }
            }
            Text {
                text: "和"
                color: Theme.textSecondary
                font.pixelSize: Theme.fontSmall
            }
            Text {
                text: "《隐私政策》"
                color: Theme.brand
                font.pixelSize: Theme.fontSmall
                MouseArea {
                    anchors.fill: parent
                    onReleased: root.controller.releasePrivacyPolicy()
                }
            }
        }
    }

    // The messages, under the agreement.
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: agreement.y + agreement.height + 40
        spacing: 24

        LoginToast {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.controller.errorVisible
            text: root.controller.errorText
        }
        LoginToast {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.controller.noticeVisible
            text: root.controller.noticeText
            error: false
        }
    }
}
