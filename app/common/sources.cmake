koutou_area(common
  SOURCES
    PracticeAttempt.h
    PracticeReport.h PracticeReport.cpp
    PracticeReportSubmission.h PracticeReportSubmission.cpp
    PracticeHint.h
    PracticeLayout.h PracticeLayout.cpp
    EvaluationResult.h EvaluationResult.cpp
    ConversationItem.h ConversationItem.cpp
    LineItem.h LineItem.cpp
    TeacherItem.h
    RobotItem.h
    UserItem.h UserItem.cpp
    ConversationModel.h ConversationModel.cpp
    ActionPanelBase.h ActionPanelBase.cpp
    ActionPanel.h ActionPanel.cpp
    DialogSceneActionPanel.h DialogSceneActionPanel.cpp
    ResultPanel.h ResultPanel.cpp
    QXSessionManager.h QXSessionManager.cpp
    FreeTalkExchange.h FreeTalkExchange.cpp
  QML_FILES
    ActionPanelView.qml
    DialogSceneActionPanelView.qml
    ResultPanelView.qml
)
