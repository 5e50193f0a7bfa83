import QtQuick
import QtQuick.Controls
import Koutou

// The sign-in screens' busy ring, white on the green button. In a file of its
// own so that the phone-number screen makes it, and loads the controls
// module, only once the learner asks for a code.
BusyIndicator {
    running: true
    palette.dark: Theme.textOnBrand
}
