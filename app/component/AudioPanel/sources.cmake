koutou_area(component/AudioPanel
  SOURCES
    AudioPanel.h AudioPanel.cpp
  QML_FILES
    AudioPanelView.qml
)
