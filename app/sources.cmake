koutou_area(.
  SOURCES
    QXClientConf.h QXClientConf.cpp QXClientConfForeign.h
    QXConstants.h QXConstants.cpp QXConstantsForeign.h
    appmain.h appmain.cpp
    ScreenCatalog.h ScreenCatalog.cpp
    CommandBar.h CommandBar.cpp
    CommandBarButtonModel.h CommandBarButtonModel.cpp
    AlertPanel.h AlertPanel.cpp
  QML_FILES
    Main.qml
    Theme.qml
    CommandBarView.qml
    AlertPanelView.qml
    AlertPanelLook.qml
    NoticeCard.qml
    ScreenHeader.qml
    ModalPopup.qml
    ShownOnceLoader.qml
  RESOURCES
    assets/tabbar/home.svg assets/tabbar/home_focus.svg
    assets/tabbar/scene.svg assets/tabbar/scene_focus.svg
    assets/tabbar/course.svg assets/tabbar/course_focus.svg
    assets/tabbar/mine.svg assets/tabbar/mine_focus.svg
    assets/alert/notice.svg assets/alert/error.svg
    assets/empty/empty-list.svg
)

# The shared look is one object for every view.
set_source_files_properties(Theme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
