# The report at a practice's end and the past-practice viewer of the history.
koutou_area(report
  SOURCES
    RecordHead.h RecordHead.cpp
    ReportItem.h ReportItem.cpp
    RecordContentItems.h RecordContentItems.cpp
    ReportScene.h ReportScene.cpp
    RecordScene.h RecordScene.cpp
  QML_FILES
    RecordHeadView.qml
    ReportItemView.qml
    ReportPage.qml
    ReportSceneView.qml
    RecordSceneView.qml
)
