koutou_area(component/LoadFailure
  QML_FILES
    LoadFailurePanel.qml
)
