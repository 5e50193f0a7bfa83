#pragma once

#include "PracticeScreen.h"
#include "PracticeStage.h"
#include "ScoringTracker.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QPointer>
#include <functional>

class ConversationPractice;
class ReportScene;

Q_MOC_INCLUDE("ConversationPractice.h")

// The dialog practice: a role-play in which the teacher avatar speaks the
// lines of one role and the learner says the lines of the other, each
// suggested by the robot partner, recorded and scored; a line passes above
// 60 or after its fourth attempt. At the end the practice report is built,
// submitted and shown. Created once by the main window and reused.
class DialogScene : public PracticeScreen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the main window")
    Q_PROPERTY(PracticeStage *stage READ stage CONSTANT)
    Q_PROPERTY(ConversationPractice *practice READ practice CONSTANT)

public:
    static inline const QString WaitText1 = QStringLiteral("练习即将开始");
    static inline const QString WaitText2 = QStringLiteral("请朗读提示内容完成对话");
    static inline const QString TryAgainText = QStringLiteral("Try again!");
    static inline const QString WellDoneText = QStringLiteral("Well Done!");
    static constexpr double PassScore = 60; // a score must be above it
    static constexpr int MaxRetries = 2;    // the fourth attempt moves on

    using Clock = std::function<qint64()>;

    explicit DialogScene(QObject *parent = nullptr);
    ~DialogScene() override;

    // Shows the waiting view and asks the server for the scene's lines;
    // 0 when the request started.
    int startScene(const QString &sceneId) override;
    // Starts a practice of these lines under this scene id (also used by the
    // course task, which builds the lines itself).
    Q_INVOKABLE void setSceneData(const QString &sceneId, const QJsonArray &lines);
    // The back button.
    Q_INVOKABLE void pressBack();
    bool handleBack() override;

    PracticeStage *stage() const { return m_stage; }
    bool isWaiting() const { return m_stage->isWaiting(); }
    ConversationPractice *practice() const { return m_practice; }

    // State, for the views and tests.
    QString sceneType() const { return m_sceneType; }
    int currentIndex() const { return m_currentIndex; }
    int pairCount() const { return m_pairCount; }
    int retryCount() const { return m_retryCount; }
    QString teacherRole() const { return m_teacherRole; }
    // The last report screen opened (until it removes itself).
    ReportScene *reportScreen() const;

    void setClock(Clock clock) { m_clock = std::move(clock); }

protected:
    void onHidden() override;

private:
    void presentTeacherLine(int index);
    void setLearnerLine(int index);
    int findLine(int from, bool teacherRole) const;
    bool isPracticeLine(int index) const;
    void onTeacherStarted();
    void onTeacherEnded();
    void onTeacherSpeechFailed();
    void onRobotPressed();
    void onRecordingConfirmed(const QString &voiceId, const QByteArray &samples);
    void onEvaluation(int retCode, const QJsonValue &evalResult, const QString &voiceId);
    void advance();
    void finish();
    void openReport(const QJsonObject &scores);
    void rePractice(const QString &sceneId);

    PracticeStage *m_stage;
    ConversationPractice *m_practice;
    class QXSceneInfoRequest *m_sceneInfo = nullptr;
    class PracticeReportSubmission *m_submission;

    QString m_sceneType;
    QJsonArray m_lines;
    int m_currentIndex = 0;
    int m_pairCount = 0;
    QString m_teacherRole;
    int m_retryCount = 0;
    // The voice id of the recording being scored ("" when none).
    ScoringTracker m_scoring{m_stage};
    QPointer<ReportScene> m_report;
    // Set while the report opens over this screen.
    bool m_leavingForReport = false;
    Clock m_clock;
};
