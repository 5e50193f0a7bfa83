koutou_area(component/QXAIHumain
  SOURCES
    QXLipAnimation.h QXLipAnimation.cpp
    ResourceUrl.h
    QXVisemeFrameSet.h QXVisemeFrameSet.cpp
    QXVisemeFrameBuilder.h QXVisemeFrameBuilder.cpp
    QXSpriteAnimation.h QXSpriteAnimation.cpp
    QXAvatarArt.h QXAvatarArt.cpp
    QXAvatarLayer.h QXAvatarLayer.cpp
    QXSpriteLayer.h QXSpriteLayer.cpp
    QXVisemeLayer.h QXVisemeLayer.cpp
    QXAIHuman.h QXAIHuman.cpp
  QML_FILES
    QXAIHumanView.qml
    AvatarLayerImage.qml
)
