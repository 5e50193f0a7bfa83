koutou_area(component/QXProgressBar
  SOURCES
    QXProgressBar.h QXProgressBar.cpp
  QML_FILES
    QXProgressBarView.qml
)
