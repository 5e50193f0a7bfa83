koutou_area(component/WaitPanel
  SOURCES
    WaitPanel.h WaitPanel.cpp
  QML_FILES
    WaitPanelView.qml
    WaitPanelContent.qml
  RESOURCES
    spinner.svg
)
