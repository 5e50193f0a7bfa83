import QtQuick

// The space below the newest bubble; the list sets its width.
Item {
    objectName: "EndPanel"
    height: 60
}
