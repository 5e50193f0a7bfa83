koutou_area(course/contentItems
  SOURCES
    ChoiceItem.h ChoiceItem.cpp
    TransItem.h
    GramarItem.h
    ListenItem.h ListenItem.cpp
    ReadAfterItem.h ReadAfterItem.cpp
    ImageItem.h ImageItem.cpp
  QML_FILES
    ChoiceItemView.qml
    ReadAfterItemView.qml
    ImageItemView.qml
)
