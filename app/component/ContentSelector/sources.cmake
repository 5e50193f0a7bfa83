koutou_area(component/ContentSelector
  SOURCES
    ContentSelectorScreen.h ContentSelectorScreen.cpp
)
