koutou_area(router
  SOURCES
    SceneNode.h SceneNode.cpp
    ScreenRouter.h ScreenRouter.cpp
    SceneNodeModel.h SceneNodeModel.cpp
    ScreenFactory.h ScreenFactory.cpp
    PracticeTarget.h PhotoCropTarget.h PhotoTranslationTarget.h
    ContentTarget.h SignInCodeTarget.h
)
