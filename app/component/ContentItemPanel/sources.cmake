koutou_area(component/ContentItemPanel
  SOURCES
    ContentItemView.h ContentItemView.cpp
  QML_FILES
    SelectAllPanelView.qml
    ContentItemRowView.qml
)
