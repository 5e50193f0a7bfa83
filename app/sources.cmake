koutou_area(.
  SOURCES
    QXClientConf.h QXClientConf.cpp
    QXConstants.h QXConstants.cpp
  QML_FILES
    Main.qml
)
