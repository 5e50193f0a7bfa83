koutou_area(router
  SOURCES
    SceneNode.h SceneNode.cpp
    SceneNodeModel.h SceneNodeModel.cpp
    ScreenFactory.h ScreenFactory.cpp
    ScreenCatalog.h ScreenCatalog.cpp
    PracticeScreen.h PracticeScreen.cpp
    ImageTrimScreen.h ImageTrimScreen.cpp
    ImageTransScreen.h ImageTransScreen.cpp
    ContentSelectorScreen.h ContentSelectorScreen.cpp
    LoginVerifyScreen.h LoginVerifyScreen.cpp
    ViewSelfTest.h ViewSelfTest.cpp
  QML_FILES
    PlaceholderScreenView.qml
)
