import QtQuick

// A view made from its file when the loader first shows (in that frame),
// not before, and kept from then on: a hidden view costs the first frame
// nothing, not even the fonts of its texts.
Loader {
    id: loader

    // The view's file (Qt.resolvedUrl in the file that names it).
    required property url file
    // Given to the view once, when it is made.
    property var initialProperties: ({})

    function makeWhenShown() {
        if (loader.visible && loader.status === Loader.Null)
            loader.setSource(loader.file, loader.initialProperties);
    }

    onVisibleChanged: makeWhenShown()
    Component.onCompleted: makeWhenShown()
}
