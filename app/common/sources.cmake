koutou_area(common
  SOURCES
    PracticeAttempt.h
    PracticeReport.h PracticeReport.cpp
    ConversationItem.h ConversationItem.cpp
    LineItem.h LineItem.cpp
    TeacherItem.h
    RobotItem.h
    UserItem.h UserItem.cpp
    ConversationModel.h ConversationModel.cpp
)
