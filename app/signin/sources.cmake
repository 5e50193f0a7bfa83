# The sign-in screens: the phone number, then the code sent to it.
koutou_area(signin
  SOURCES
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
