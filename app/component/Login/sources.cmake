koutou_area(component/Login
  SOURCES
    LoginVerifyScreen.h LoginVerifyScreen.cpp
)
