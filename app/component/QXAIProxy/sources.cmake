koutou_area(component/QXAIProxy
  SOURCES
    QXAIProxy.h QXAIProxy.cpp
)
