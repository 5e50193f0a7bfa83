# Developer-only screens and switches: the avatar preview, the record lab,
# the practice shortcuts, the view self-test and the screenshot capture.
# The product never includes anything from here.
koutou_area(devtools
  SOURCES
    DeveloperOptions.h DeveloperOptions.cpp
    LaunchOptions.h LaunchOptions.cpp
    ScreenshotCapture.h ScreenshotCapture.cpp
    ViewSelfTest.h ViewSelfTest.cpp
    PracticeLauncher.h PracticeLauncher.cpp
    RecordLab.h RecordLab.cpp
    AvatarPreviewOptions.h AvatarPreviewOptions.cpp
    QXAvatarPreview.h QXAvatarPreview.cpp
  QML_FILES
    RecordLabView.qml
    QXAvatarPreviewView.qml
)
