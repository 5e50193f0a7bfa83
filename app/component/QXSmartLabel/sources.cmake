koutou_area(component/QXSmartLabel
  SOURCES
    QXSmartLabel.h QXSmartLabel.cpp
)
