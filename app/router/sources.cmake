koutou_area(router
  SOURCES
    SceneNode.h SceneNode.cpp
    SceneNodeModel.h SceneNodeModel.cpp
    ScreenFactory.h ScreenFactory.cpp
    PracticeTarget.h PhotoCropTarget.h PhotoTranslationTarget.h
    ContentTarget.h SignInCodeTarget.h
  QML_FILES
    PlaceholderScreenView.qml
)
