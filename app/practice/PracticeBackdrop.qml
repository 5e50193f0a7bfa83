import QtQuick
import Koutou

// The background of the practice screens: a soft green sky behind the
// teacher.
Rectangle {
    id: backdrop

    readonly property Gradient sky: Gradient {
        GradientStop { position: 0.0; color: "#DFF5EC" }
        GradientStop { position: 0.45; color: "#F4FAF7" }
        GradientStop { position: 1.0; color: Theme.screenBackground }
    }
    gradient: sky

    // On a window wider than the layout's column the sky runs on to the
    // window's edges, beneath the column's.
    Rectangle {
        z: -1
        x: -QXClientConf.contentLeft / QXClientConf.QXScele
        width: parent.width - 2 * x
        height: parent.height
        gradient: backdrop.sky
    }
}
