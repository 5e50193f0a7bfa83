import QtQuick
import Koutou

// The background of the practice screens: a soft green sky behind the
// teacher.
Rectangle {
    id: backdrop

    gradient: Theme.practiceSky

    // On a window wider than the layout's column the sky runs on to the
    // window's edges, beneath the column's.
    Rectangle {
        z: -1
        x: -QXClientConf.contentLeft / QXClientConf.QXScele
        width: parent.width - 2 * x
        height: parent.height
        gradient: Theme.practiceSky
    }
}
