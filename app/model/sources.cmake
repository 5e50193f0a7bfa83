koutou_area(model
  SOURCES
    QXReadContentItem.h
    QXSceneModel.h QXSceneModel.cpp
    QXSceneInfoRequest.h QXSceneInfoRequest.cpp
)
