koutou_area(component/QXTextBlock
  SOURCES
    QXTextBlock.h QXTextBlock.cpp
  QML_FILES
    QXTextBlockView.qml
)
