koutou_area(component/ContentSelector
  SOURCES
    ContentItems.h ContentItems.cpp
    ImageButtonList.h ImageButtonList.cpp
    ContentSelector.h ContentSelector.cpp
  QML_FILES
    ContentSelectorView.qml
)
