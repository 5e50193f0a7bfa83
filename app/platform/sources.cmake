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
    AppLook.h AppLook.cpp
    PhotoImage.h PhotoImage.cpp
    PhotoItem.h PhotoItem.cpp
    PredecodedImages.h PredecodedImages.cpp
    TextBalance.h TextBalance.cpp
)
