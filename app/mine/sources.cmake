koutou_area(mine
  SOURCES
    SceneListScreen.h SceneListScreen.cpp
    UserFavorite.h UserFavorite.cpp
    UserHistory.h UserHistory.cpp
  QML_FILES
    SceneListView.qml
    UserFavoriteView.qml
    UserHistoryView.qml
)
