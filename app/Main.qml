import QtQuick
import QtQuick.Window
import Koutou

Window {
    id: window
    width: 600
    height: 1067
    visible: true
    title: "口头英语"

    Text {
        anchors.centerIn: parent
        text: "口头英语 " + QXClientConf.QXScele.toFixed(2)
    }
}
