koutou_area(common
  SOURCES
    PracticeAttempt.h
    PracticeReport.h PracticeReport.cpp
)
