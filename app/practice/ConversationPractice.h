#pragma once

#include "EvaluationResult.h"
#include "PracticeHint.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <optional>

class ConversationModel;
class DialogSceneActionPanel;
class QXAIHuman;
class QXAIRobot;
class RobotItem;
class TeacherItem;
class UserItem;
class RobotHintPanel;
class WordTipPanel;

Q_MOC_INCLUDE("ConversationModel.h")
Q_MOC_INCLUDE("DialogSceneActionPanel.h")
Q_MOC_INCLUDE("QXAIHuman.h")
Q_MOC_INCLUDE("WordTipPanel.h")
Q_MOC_INCLUDE("RobotHintPanel.h")

// What the two conversation screens (dialog practice and free talk) share:
// the teacher avatar, the conversation list of bubbles, the dialog action
// panel with the robot partner, the learner line now expected (the hint)
// and the learner's recordings by voice id. It runs the behaviour both
// screens have in common; each screen decides what a line, a recording and
// a press of the robot partner lead to.
class ConversationPractice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by its practice screen")
    Q_PROPERTY(QXAIHuman *avatar READ avatar CONSTANT)
    Q_PROPERTY(DialogSceneActionPanel *actionPanel READ actionPanel CONSTANT)
    Q_PROPERTY(ConversationModel *conversation READ conversation CONSTANT)
    Q_PROPERTY(WordTipPanel *wordTip READ wordTip CONSTANT)
    Q_PROPERTY(RobotHintPanel *hintPanel READ hintPanel CONSTANT)

public:
    struct Options
    {
        // Playing the learner's own recording stops the other audio and a
        // recording first (free talk) or leaves them be (dialog practice).
        bool userPlayStopsAudio = false;
        // A recording no longer held in memory is fetched from the server,
        // which keeps every scored recording (free talk lets old ones go).
        bool fetchMissingRecordings = false;
    };

    static inline const QString TranslatingText = QStringLiteral("正在翻译...");
    // In place of TranslatingText when the translation was given up.
    static inline const QString TranslationFailedText = QStringLiteral("翻译失败，请点翻译再试");

    explicit ConversationPractice(const Options &options, QObject *parent = nullptr);
    ~ConversationPractice() override;

    QXAIHuman *avatar() const { return m_avatar; }
    DialogSceneActionPanel *actionPanel() const { return m_actionPanel; }
    ConversationModel *conversation() const { return m_conversation; }
    // The tip of a word of a user bubble, opened by a tap on the word.
    WordTipPanel *wordTip() const { return m_wordTip; }
    // The hint popup, scaled by the view scale at creation, never opened here.
    RobotHintPanel *hintPanel() const { return m_hintPanel; }
    QXAIRobot *robot() const;

    // A teacher bubble in its waiting state (the avatar has not started yet).
    TeacherItem *appendTeacherLine(const QString &voiceId, const QString &en, const QString &cn);
    // A user bubble with the scores of one recording.
    UserItem *appendUserResult(const QString &voiceId, const EvaluationResult &result,
                               bool displayTryFlag);
    // Shows the hint as a robot bubble, unless there is no hint or the newest
    // bubble already carries its voice id. Returns the new bubble, or nullptr.
    RobotItem *showHintBubble();
    // The newest robot bubble, or nullptr.
    RobotItem *lastRobotItem() const;
    // Asks the view to scroll to the newest bubble.
    void scrollToEnd();
    // Removes every bubble.
    void clearConversation();

    const std::optional<PracticeHint> &hint() const { return m_hint; }
    void setHint(const PracticeHint &hint) { m_hint = hint; }
    void clearHint() { m_hint.reset(); }

    // The teacher avatar, the robot partner and the echo player fall silent.
    void stopAllAudio();
    // A recording in progress is dropped.
    void cancelRecording();
    // What the avatar and the robot were asked for is forgotten: nothing of
    // it is sent or played (with keepTeacherSpeech the teacher's outstanding
    // speech still plays, with keepScoring a score on its way still comes).
    void dropRequests(bool keepTeacherSpeech = false, bool keepScoring = false);

    void storeRecording(const QString &voiceId, const QByteArray &samples);
    const QHash<QString, QByteArray> &recordings() const { return m_recordings; }
    void clearRecordings() { m_recordings.clear(); }
    void removeRecording(const QString &voiceId) { m_recordings.remove(voiceId); }
    // Plays a stored recording on the echo player (16-bit, mono, 16 000 Hz);
    // one no longer held is fetched first when the options say so.
    void playRecording(const QString &voiceId);

signals:
    // The teacher avatar started speaking (the screen leaves its waiting view).
    void teacher_speak_started();
    // The teacher avatar's speech played to its end.
    void teacher_speak_ended();
    // The teacher's speech could not be had (synthesis failed).
    void teacher_speech_failed();
    // The learner pressed the robot partner.
    void robot_pressed();
    // A recording of the hint was confirmed; the action panel is waiting.
    void recording_confirmed(const QString &voiceId, const QByteArray &samples);
    // A Chinese message for the banner (the microphone cannot be used).
    void learner_message(const QString &message);

private:
    void onRecordButton();
    void onRecordStop(const QString &voiceId, const QByteArray &samples);
    void onTeacherStarted();
    void onRobotStarted();
    void onTranslationArrived(const QString &text, const QString &resourceId);
    void onTranslationFailed(const QString &resourceId);
    void connectLineItem(class LineItem *item);
    void onSpeechArrived(int retCode, const QString &voiceId);
    void sayTipWord(const QString &word, double speed);
    void fetchRecording(const QString &voiceId);
    void onRecordingFetched(int transferResult, int httpStatus, const QByteArray &body);

    const Options m_options;
    QXAIHuman *m_avatar;
    DialogSceneActionPanel *m_actionPanel;
    ConversationModel *m_conversation;
    std::optional<PracticeHint> m_hint;
    QHash<QString, QByteArray> m_recordings;
    WordTipPanel *m_wordTip;
    RobotHintPanel *m_hintPanel;
    // The voice id of a word the tip panel asked the teacher to say, while
    // its speech is awaited.
    QString m_tipVoiceId;
    class QXHttpRequest *m_audioRequest = nullptr;
    QString m_fetchingVoiceId;
};
