koutou_area(component/ContentSelector
  SOURCES
    ContentSelectorScreen.h ContentSelectorScreen.cpp
    ContentItems.h ContentItems.cpp
    ImageButtonList.h ImageButtonList.cpp
    ContentSelector.h ContentSelector.cpp
  QML_FILES
    ContentSelectorView.qml
)
