koutou_area(component/QXAIRobot
  SOURCES
    QXAIRobot.h QXAIRobot.cpp
  QML_FILES
    QXAIRobotView.qml
)
