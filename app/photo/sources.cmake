# The photo screens: crop and parse, the choice of the sentences found, and
# photo translation.
koutou_area(photo
  SOURCES
    PhotoWait.h PhotoWait.cpp
    ImageContainer.h ImageContainer.cpp
    CornerShip.h CornerShip.cpp
    SelectPanel.h SelectPanel.cpp
    TrimImageColorRect.h TrimImageColorRect.cpp
    ImageTrim.h ImageTrim.cpp
    ImageTranImageContainer.h ImageTranImageContainer.cpp
    TransInfoPanel.h TransInfoPanel.cpp
    ImageTrans.h ImageTrans.cpp
    ContentItems.h ContentItems.cpp
    ImageButtonList.h ImageButtonList.cpp
    ContentSelector.h ContentSelector.cpp
  QML_FILES
    PhotoActionButton.qml
    ImageTrimView.qml
    ImageTransView.qml
    ContentSelectorView.qml
)
