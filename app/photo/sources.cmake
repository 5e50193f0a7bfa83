# The photo screens: crop and parse, and photo translation.
koutou_area(photo
  SOURCES
    ImageTrimScreen.h ImageTrimScreen.cpp
    ImageTransScreen.h ImageTransScreen.cpp
    PhotoWait.h PhotoWait.cpp
    ImageContainer.h ImageContainer.cpp
    CornerShip.h CornerShip.cpp
    SelectPanel.h SelectPanel.cpp
    TrimImageColorRect.h TrimImageColorRect.cpp
    ImageTrim.h ImageTrim.cpp
    ImageTranImageContainer.h ImageTranImageContainer.cpp
    TransInfoPanel.h TransInfoPanel.cpp
    ImageTrans.h ImageTrans.cpp
  QML_FILES
    PhotoActionButton.qml
    ImageTrimView.qml
    ImageTransView.qml
)
