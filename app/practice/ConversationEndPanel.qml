import QtQuick

// The space below the newest bubble; the list sets its width. Small: the
// bubbles keep 38 units below themselves and the list keeps its margin
// above the buttons.
Item {
    objectName: "EndPanel"
    height: 20
}
