koutou_area(component/Login
  SOURCES
    LoginVerifyScreen.h LoginVerifyScreen.cpp
    QXLogin.h QXLogin.cpp
    QXLoginVerify.h QXLoginVerify.cpp
  QML_FILES
    LoginBackdrop.qml
    LoginBusyIndicator.qml
    LoginToast.qml
    QXLoginView.qml
    QXLoginVerifyView.qml
  RESOURCES
    logo.svg tick.svg
)
