# The desktop host: the host plug-in of a desktop build (photo picker, document
# viewer and dialogs drawn in QML); only main.cpp uses it.
koutou_area(desktop
  SOURCES
    DesktopHost.h DesktopHost.cpp
    DesktopHostDialogs.h DesktopHostDialogs.cpp
    DesktopQuickDialogs.h DesktopQuickDialogs.cpp
    DesktopPhotoPicker.h DesktopPhotoPicker.cpp
    DesktopDocumentViewer.h DesktopDocumentViewer.cpp
  QML_FILES
    DesktopPhotoPickerView.qml
    DesktopDocumentViewerView.qml
)
