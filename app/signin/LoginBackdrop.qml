import QtQuick
import Koutou

// The background of the sign-in screens: the app's soft green sky with the
// app's mark and name.
Rectangle {
    id: backdrop

    gradient: Theme.sky

    // On a window wider than the layout's column the sky runs on to the
    // window's edges, beneath the column's.
    Rectangle {
        z: -1
        x: -QXClientConf.contentLeft / QXClientConf.QXScele
        width: parent.width - 2 * x
        height: parent.height
        gradient: Theme.sky
    }

    Rectangle {
        x: 760
        y: -140
        width: 620
        height: 620
        radius: 310
        color: Theme.skyGlow
    }
}
