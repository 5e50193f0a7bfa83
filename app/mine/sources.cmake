koutou_area(mine
  SOURCES
    MineMenuPanel.h MineMenuPanel.cpp
    MinePopup.h MinePopup.cpp
    UserNamePopuppanel.h UserNamePopuppanel.cpp
    DeleteUserPopupPanel.h DeleteUserPopupPanel.cpp
    Mine.h Mine.cpp
    SettingButtonModel.h SettingButtonModel.cpp
    Setting.h Setting.cpp
    ContactUs.h ContactUs.cpp
    AppInfo.h AppInfo.cpp
    SceneListScreen.h SceneListScreen.cpp
    UserFavorite.h UserFavorite.cpp
    UserHistory.h UserHistory.cpp
    WeakSoundModel.h WeakSoundModel.cpp
    ProgressModel.h ProgressModel.cpp
    WeakSounds.h WeakSounds.cpp
  QML_FILES
    MineView.qml
    PopupButton.qml
    UserNamePopupView.qml
    DeleteUserPopupView.qml
    SettingView.qml
    ContactUsView.qml
    AppInfoView.qml
    SceneListView.qml
    UserFavoriteView.qml
    UserHistoryView.qml
    WeakSoundsView.qml
)

# The about screen shows the version of the build.
set_source_files_properties(mine/AppInfo.cpp PROPERTIES
  COMPILE_DEFINITIONS "KOUTOU_APP_VERSION=\"${PROJECT_VERSION}\"")
