koutou_area(home
  SOURCES
    SceneByTextRequest.h SceneByTextRequest.cpp
    TextTopicPopup.h TextTopicPopup.cpp
  QML_FILES
    TextTopicPopupView.qml
)
