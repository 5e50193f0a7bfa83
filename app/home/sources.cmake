koutou_area(home
  SOURCES
    SceneByTextRequest.h SceneByTextRequest.cpp
    TextTopicPopup.h TextTopicPopup.cpp
    WeakSoundCue.h WeakSoundCue.cpp
    QXHhome.h QXHhome.cpp
  QML_FILES
    TextTopicPopupView.qml
    HomeBackdrop.qml
    HomeEntryCard.qml
    QXHhomeView.qml
)
