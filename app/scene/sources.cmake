koutou_area(scene
  SOURCES
    RankPanel.h RankPanel.cpp
    ScenePicture.h ScenePicture.cpp
    SceneCard.h SceneCard.cpp
    TextSceneCard.h TextSceneCard.cpp
    TextSceneCardV1.h TextSceneCardV1.cpp
    SceneCardModel.h SceneCardModel.cpp
    SceneCardRows.h SceneCardRows.cpp
    ScenePictureItem.h ScenePictureItem.cpp
    ScenePictureShare.h ScenePictureShare.cpp
    EndPanel.h EndPanel.cpp
    ScenePager.h ScenePager.cpp
    ButtonsContainer.h ButtonsContainer.cpp
    DeleteScenePanel.h DeleteScenePanel.cpp
    Scene.h Scene.cpp
  QML_FILES
    RankPanelView.qml
    RoundCardButton.qml
    SceneCardFrame.qml
    SceneTextArea.qml
    SceneCardView.qml
    EndPanelView.qml
    SceneCardGrid.qml
    SceneEmptyPanel.qml
    ButtonsContainerView.qml
    DeleteScenePanelView.qml
    CreationButton.qml
    SceneView.qml
  RESOURCES
    art/favorite.svg art/favorite_active.svg art/delete.svg
    art/topic.svg art/camera.svg art/picture.svg
)
