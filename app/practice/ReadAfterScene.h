#pragma once

#include "PracticeAttempt.h"
#include "PracticeScreen.h"
#include "PracticeStage.h"
#include "ScoringTracker.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QMap>
#include <QPointer>
#include <QTimer>

class ActionPanel;
class PracticeReportSubmission;
class QXAIHuman;
class QXAIRobot;
class QXSceneInfoRequest;
class QXSceneModel;
class ReadAfterContentItem;
class ReportScene;

Q_MOC_INCLUDE("ActionPanel.h")
Q_MOC_INCLUDE("QXAIHuman.h")
Q_MOC_INCLUDE("ReadAfterContentItem.h")

// The read-after practice: the teacher avatar reads a sentence, the learner
// reads it after her, the server scores it and the robot partner says a
// one-word verdict. The learner moves freely between the sentences; next on
// the last sentence finishes with a report. Created once by the main window.
class ReadAfterScene : public PracticeScreen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the main window")
    Q_PROPERTY(PracticeStage *stage READ stage CONSTANT)
    Q_PROPERTY(QXAIHuman *avatar READ avatar CONSTANT)
    Q_PROPERTY(ActionPanel *actionPanel READ actionPanel CONSTANT)
    Q_PROPERTY(ReadAfterContentItem *sentence READ sentence CONSTANT)
    Q_PROPERTY(bool previousVisible READ isPreviousVisible NOTIFY currentIndexChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int sentenceCount READ sentenceCount NOTIFY currentIndexChanged)

public:
    static inline const QString WaitText1 = QStringLiteral("练习即将开始");
    static inline const QString WaitText2 = QStringLiteral("AI老师读完请跟读");
    static inline const QString WellDoneText = QStringLiteral("Well Done!");
    // How long next on the last sentence waits for its score.
    static constexpr int FinishWaitMs = 15000;

    explicit ReadAfterScene(QObject *parent = nullptr);
    ~ReadAfterScene() override;

    int startScene(const QString &sceneId) override;
    Q_INVOKABLE void setSceneData(const QString &sceneId, const QJsonArray &lines);

    Q_INVOKABLE void pressPrevious();
    Q_INVOKABLE void pressNext();
    // The back button (on release).
    Q_INVOKABLE void releaseBack();
    bool handleBack() override;

    PracticeStage *stage() const { return m_stage; }
    bool isWaiting() const { return m_stage->isWaiting(); }
    QXAIHuman *avatar() const { return m_avatar; }
    ActionPanel *actionPanel() const { return m_actionPanel; }
    QXAIRobot *robot() const;
    ReadAfterContentItem *sentence() const { return m_sentence; }
    QXSceneModel *model() const { return m_model; }
    bool isPreviousVisible() const { return m_currentIndex > 0; }
    int currentIndex() const { return m_currentIndex; }
    int sentenceCount() const { return m_count; }
    QString sceneType() const { return m_sceneType; }
    // The recorded attempt of each sentence (the latest scored), by index.
    const QMap<int, PracticeAttempt> &attempts() const { return m_attempts; }
    const QHash<QString, QByteArray> &recordings() const { return m_recordings; }
    ReportScene *reportScreen() const;

    // The verdict the robot partner says for a score.
    static QString verdictFor(double score);

signals:
    void currentIndexChanged();

protected:
    void onHidden() override;

private:
    void startPractice();
    void showSentence(int index);
    void requestTranslation(int index);
    void onTranslation(const QString &text, const QString &resourceId);
    void onTeacherStarted();
    void onTeacherSpeechFailed();
    void onRecordStop(const QString &voiceId, const QByteArray &samples);
    void onEvaluation(int retCode, const QJsonValue &evalResult, const QString &voiceId);
    int indexOfVoiceId(const QString &voiceId) const;
    void stopAllAudio();
    void cancelRecording();
    void finish();
    void rePractice();
    // What the avatar and the robot were asked for is forgotten (with
    // keepSpeech the teacher's outstanding speech still plays).
    void dropRequests(bool keepSpeech = false);

    PracticeStage *m_stage;
    QXSceneModel *m_model;
    QXAIHuman *m_avatar;
    ActionPanel *m_actionPanel;
    ReadAfterContentItem *m_sentence;
    QXSceneInfoRequest *m_sceneInfo;
    PracticeReportSubmission *m_submission;

    QString m_sceneType;
    int m_count = 0;
    int m_currentIndex = 0;
    QHash<QString, QByteArray> m_recordings;
    QMap<int, PracticeAttempt> m_attempts;
    // The voice id of the recording being scored ("" when none).
    ScoringTracker m_scoring{m_stage};
    // The translations asked for and not answered: English text by resource id.
    QHash<QString, QString> m_askedTranslations;
    // Next on the last sentence while its score is on its way: the report
    // follows the score, or the end of this wait.
    bool m_finishAfterScore = false;
    QTimer m_finishWait;
    QPointer<ReportScene> m_report;
    // Set while the report opens over this screen.
    bool m_leavingForReport = false;
};
