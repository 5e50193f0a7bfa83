koutou_area(scene
  SOURCES
    RankPanel.h RankPanel.cpp
  QML_FILES
    RankPanelView.qml
)
