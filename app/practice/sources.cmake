koutou_area(practice
  SOURCES
    StoredAudioReply.h StoredAudioReply.cpp
    PracticeAttempt.h
    PracticeReport.h PracticeReport.cpp
    PracticeReportSubmission.h PracticeReportSubmission.cpp
    PracticeHint.h
    PracticeLayout.h PracticeLayout.cpp
    PracticeStage.h PracticeStage.cpp
    EvaluationResult.h EvaluationResult.cpp
    WordTips.h WordTips.cpp
    WordTipPanel.h WordTipPanel.cpp
    ScoringTracker.h ScoringTracker.cpp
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
    ConversationPractice.h ConversationPractice.cpp
    RobotHintPanel.h RobotHintPanel.cpp
    PracticeScreen.h PracticeScreen.cpp
    DialogScene.h DialogScene.cpp
    ReadAfterContentItem.h
    ReadAfterScene.h ReadAfterScene.cpp
    FreeTalkExchange.h FreeTalkExchange.cpp
    FreeTalkScene.h FreeTalkScene.cpp
  QML_FILES
    PracticeBackdrop.qml
    PracticeDimFilter.qml
    PracticeListFade.qml
    RoundIconButton.qml
    DashedLine.qml
    LineItemBubble.qml
    TeacherItemView.qml
    RobotItemView.qml
    RobotHintPanelView.qml
    UserItemView.qml
    MarkedSentence.qml
    WordTipPanelView.qml
    ConversationListView.qml
    ConversationEndPanel.qml
    DialogSceneView.qml
    ReadAfterSceneView.qml
    FreeTalkSceneView.qml
    ActionPanelView.qml
    DialogSceneActionPanelView.qml
    ResultPanelView.qml
)
