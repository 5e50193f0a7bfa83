koutou_area(router
  SOURCES
    SceneNode.h SceneNode.cpp
    SceneNodeModel.h SceneNodeModel.cpp
    ScreenFactory.h ScreenFactory.cpp
  QML_FILES
    PlaceholderScreenView.qml
)
