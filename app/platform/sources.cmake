koutou_area(platform
  SOURCES
    AppPlugin.h AppPlugin.cpp
    AppPluginRegistry.h AppPluginRegistry.cpp
    QXHttpRequest.h QXHttpRequest.cpp
    QXReplyCheck.h QXReplyCheck.cpp
    LoadState.h LoadState.cpp
    TapRule.h TapRule.cpp
    ReplyNumber.h ReplyNumber.cpp
    ReplyText.h ReplyText.cpp
    QXLogging.h QXLogging.cpp
    StartupSettings.h StartupSettings.cpp
    LoginConfigFile.h LoginConfigFile.cpp
    audio/AudioClip.h
    AdditionalResourcePackage.h AdditionalResourcePackage.cpp
    RichTextMarkup.h RichTextMarkup.cpp
    DesktopHost.h DesktopHost.cpp
    DesktopHostDialogs.h DesktopHostDialogs.cpp
    DesktopQuickDialogs.h DesktopQuickDialogs.cpp
    DesktopPhotoPicker.h DesktopPhotoPicker.cpp
    DesktopDocumentViewer.h DesktopDocumentViewer.cpp
    AppLook.h AppLook.cpp
    PhotoImage.h PhotoImage.cpp
    PhotoItem.h PhotoItem.cpp
    PredecodedImages.h PredecodedImages.cpp
    TextBalance.h TextBalance.cpp
  QML_FILES
    DesktopPhotoPickerView.qml
    DesktopDocumentViewerView.qml
)
