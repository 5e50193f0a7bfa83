/*
 * Leads the learner through a scripted dialog pair by pair: the teacher speaks a line, the
 * learner's line appears as the hint, the learner records it, and the score decides whether to try
 * again or move on. startScene() requests the scene and setSceneData() lays out the first pair;
 * from then on signals drive the steps through onRecordingConfirmed() and onEvaluation() to
 * advance(), which ends in finish() and the report once no pair is left. The current learner
 * index, the hint and the scoring state have to change together, or a late score could be taken
 * for the wrong line.
 */
#include "DialogScene.h"

#include "ConversationModel.h"
#include "ConversationPractice.h"
#include "DialogSceneActionPanel.h"
#include "PracticeReport.h"
#include "PracticeReportSubmission.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXLogging.h"
#include "QXProgressBar.h"
#include "QXSceneInfoRequest.h"
#include "ReportScene.h"
#include "TeacherItem.h"
#include "UserItem.h"
#include "appmain.h"

#include <QDateTime>
#include <QJsonObject>

namespace {

// The line's English text without control characters (tabs, line breaks).
QString cleanEnglish(const QJsonObject &line)
{
    QString text = line.value(QLatin1String("en")).toString();
    // Characters are removed, not replaced by spaces: a tab between "Hi" and "there" leaves
    // "Hithere".
    text.removeIf([](QChar c) { return c.unicode() < 32; });
    return text;
}

QString chineseOrPlaceholder(const QJsonObject &line)
{
    const QString cn = line.value(QLatin1String("cn")).toString();
    return cn.isEmpty() ? ConversationPractice::TranslatingText : cn;
}

} // namespace

DialogScene::DialogScene(QObject *parent)
    : PracticeScreen(parent), m_stage(new PracticeStage(WaitText1, WaitText2, this)),
      m_practice(new ConversationPractice(ConversationPractice::Options{false}, this)),
      m_submission(new PracticeReportSubmission(this)),
      m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
    auto *sceneRequest = new QXSceneInfoRequest(this);
    connect(sceneRequest, &QXSceneInfoRequest::scene_info_loaded, this,
            [this](const QString &sceneId, const QString &sceneType, const QJsonArray &lines) {
                m_sceneType = sceneType;
                // A reply without a scene id keeps the one given to startScene(). m_pairCount is
                // set in this call, so the check after it sees the new scene: a single usable line
                // gives 0 pairs and shows the failure.
                setSceneData(sceneId.isEmpty() ? this->sceneId() : sceneId, lines);
                if (m_pairCount < 1) {
                    m_stage->showFailure(QXSceneInfoRequest::MalformedText);
                }
            });
    connect(sceneRequest, &QXSceneInfoRequest::scene_info_malformed, this,
            [this] { m_stage->showFailure(QXSceneInfoRequest::MalformedText); });
    connect(sceneRequest, &QXSceneInfoRequest::scene_info_failed, m_stage,
            &PracticeStage::showFailure);
    m_sceneInfo = sceneRequest;

    connect(m_practice, &ConversationPractice::teacher_speak_started, this,
            &DialogScene::onTeacherStarted);
    connect(m_practice, &ConversationPractice::teacher_speak_ended, this,
            &DialogScene::onTeacherEnded);
    connect(m_practice, &ConversationPractice::teacher_speech_failed, this,
            &DialogScene::onTeacherSpeechFailed);
    connect(m_practice, &ConversationPractice::robot_pressed, this, &DialogScene::onRobotPressed);
    connect(m_practice, &ConversationPractice::recording_confirmed, this,
            &DialogScene::onRecordingConfirmed);
    connect(m_practice, &ConversationPractice::learner_message, m_stage,
            &PracticeStage::showBanner);
    connect(m_practice->avatar(), &QXAIHuman::aihuman_eval_result_generated, this,
            &DialogScene::onEvaluation);
}

DialogScene::~DialogScene() = default;

int DialogScene::startScene(const QString &sceneId)
{
    m_stage->setWaiting(true);
    setSceneId(sceneId);
    // Nothing of the previous practice may be scored against the new one.
    m_practice->dropRequests();
    // With the hint gone, a recording confirmed while the scene loads matches nothing and is
    // turned away in onRecordingConfirmed().
    m_practice->clearHint();
    m_practice->actionPanel()->hideWait();
    m_retryCount = 0;
    m_scoring.reset();
    return m_sceneInfo->request(m_stage->serverUrl(), m_stage->userId(), sceneId);
}

void DialogScene::setSceneData(const QString &sceneId, const QJsonArray &lines)
{
    setSceneId(sceneId);
    m_practice->dropRequests();
    m_practice->clearConversation();
    m_practice->clearHint();
    m_practice->clearRecordings();
    m_practice->actionPanel()->hideWait();
    m_retryCount = 0;
    m_scoring.reset();

    // Lines that are not objects with an English text are passed over, but
    // keep their places: a voice id names a line by its index in the scene.
    m_lines = lines;
    int validLines = 0;
    int firstLine = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (isPracticeLine(i)) {
            ++validLines;
            firstLine = firstLine < 0 ? i : firstLine;
        }
    }
    if (validLines < m_lines.size()) {
        qCWarning(lcPractice).noquote()
            << QStringLiteral("##%1 invalid practice lines passed over in %2")
                   .arg(m_lines.size() - validLines)
                   .arg(sceneId);
    }
    m_currentIndex = 0;
    // Integer division: 7 usable lines make 3 pairs and a single one makes 0. The count ignores
    // roles; findLine() does the actual pairing.
    m_pairCount = validLines / 2;
    if (m_pairCount < 1) {
        qCCritical(lcPractice).noquote()
            << QStringLiteral("##contentItem is empty!scId:%1").arg(sceneId);
        return;
    }
    m_practice->actionPanel()->progressBar()->updateBar(1, m_pairCount);
    m_teacherRole = m_lines.at(firstLine).toObject().value(QLatin1String("role")).toString();
    presentTeacherLine(firstLine);
    const int learnerLine = findLine(firstLine + 1, false);
    if (learnerLine < 0) {
        qCWarning(lcPractice).noquote() << "##no learner line in scene" << sceneId;
        return;
    }
    m_currentIndex = learnerLine;
    setLearnerLine(learnerLine);
}

bool DialogScene::isPracticeLine(int index) const
{
    const QJsonValue line = m_lines.at(index);
    return line.isObject() && line.toObject().value(QLatin1String("en")).isString();
}

int DialogScene::findLine(int from, bool teacherRole) const
{
    for (int i = from; i < m_lines.size(); ++i) {
        if (!isPracticeLine(i)) {
            continue;
        }
        const bool isTeacher =
            m_lines.at(i).toObject().value(QLatin1String("role")).toString() == m_teacherRole;
        if (isTeacher == teacherRole) {
            return i;
        }
    }
    return -1;
}

void DialogScene::presentTeacherLine(int index)
{
    const QJsonObject line = m_lines.at(index).toObject();
    const QString english = cleanEnglish(line);
    // The cleaned text doubles as the voice id, so two teacher lines with the same English share a
    // translation.
    m_practice->appendTeacherLine(english, english, chineseOrPlaceholder(line));
    m_practice->stopAllAudio();
    m_practice->cancelRecording();
    m_practice->avatar()->QXSpeak(english);
    m_practice->scrollToEnd();
    m_retryCount = 0;
}

void DialogScene::setLearnerLine(int index)
{
    const QJsonObject line = m_lines.at(index).toObject();
    m_practice->setHint(PracticeHint{
        sceneId() + QLatin1Char('#') + QString::number(index) + QLatin1Char('#') +
            QString::number(m_clock()),
        chineseOrPlaceholder(line),
        line.value(QLatin1String("en")).toString(),
    });
}

void DialogScene::onTeacherStarted()
{
    m_stage->setWaiting(false);
}

void DialogScene::onTeacherEnded()
{
    // Also reached after a replayed line or a tip word; showHintBubble() then adds nothing if the
    // hint is still the newest bubble.
    m_practice->showHintBubble();
}

void DialogScene::onTeacherSpeechFailed()
{
    // Without the teacher's voice the practice goes on in writing: the
    // learner reads the line and the hint follows at once.
    for (auto *item : m_practice->conversation()->itemsOf<TeacherItem>()) {
        item->hideWait();
    }
    m_stage->setWaiting(false);
    m_practice->showHintBubble();
    m_stage->showBanner(QStringLiteral("老师的语音暂时无法播放，请看文字继续练习"));
}

void DialogScene::onRobotPressed()
{
    m_practice->showHintBubble();
    m_practice->stopAllAudio();
    m_practice->cancelRecording();
    if (const auto &hint = m_practice->hint()) {
        m_practice->robot()->QXSpeak(hint->en);
    }
}

void DialogScene::onRecordingConfirmed(const QString &voiceId, const QByteArray &samples)
{
    const auto &hint = m_practice->hint();
    if (!hint || hint->voiceId != voiceId) {
        // The panel has been waiting since onRecordStop(), so a recording that will not be scored
        // has to end that wait here.
        m_practice->actionPanel()->hideWait();
        return;
    }
    m_scoring.begin(voiceId);
    if (m_practice->avatar()->QXScore(samples, hint->en, voiceId) != 0) {
        // A request that could not start brings no score, so both the scoring state and the wait
        // are undone here. The hint and the retry count stay, and the learner can record the same
        // line again.
        m_scoring.reset();
        m_practice->actionPanel()->hideWait();
        m_stage->showBanner(QStringLiteral("评分失败，请再录一次"));
    }
}

void DialogScene::onEvaluation(int retCode, const QJsonValue &evalResult, const QString &voiceId)
{
    DialogSceneActionPanel *panel = m_practice->actionPanel();
    const auto &hint = m_practice->hint();
    const bool isCurrent = hint && hint->voiceId == voiceId;
    const auto result =
        m_scoring.accept(retCode, evalResult, voiceId, isCurrent, [panel] { panel->hideWait(); });
    if (!result) {
        return;
    }
    const double score = result->total;
    m_practice->appendUserResult(voiceId, *result, true);
    m_practice->scrollToEnd();
    panel->hideWait();
    if (!isVisible()) {
        // A score that arrives once the learner has left still shows in the
        // list; the practice goes no further behind the next screen.
        return;
    }
    panel->displayScore(score);

    // The score must be above PassScore; reaching it exactly is not enough. The count is compared
    // before it is raised: if MaxRetries were 2, low scores would see 0, 1, 2 and then 3, so the
    // fourth would move on.
    if (score > PassScore || m_retryCount > MaxRetries) {
        advance();
        return;
    }
    ++m_retryCount;
    m_practice->stopAllAudio();
    m_practice->cancelRecording();
    m_practice->robot()->QXSpeak(TryAgainText);
}

void DialogScene::advance()
{
    // Both lines are looked up before anything is shown, so the last pair is not followed by a
    // teacher line without an answer.
    const int teacherLine = findLine(m_currentIndex + 1, true);
    const int learnerLine = teacherLine < 0 ? -1 : findLine(teacherLine + 1, false);
    if (learnerLine < 0) {
        // No further pair: a trailing teacher line or stray learner lines end the dialog.
        m_practice->actionPanel()->progressBar()->updateBar(m_pairCount, m_pairCount);
        finish();
        return;
    }
    m_currentIndex = learnerLine;
    presentTeacherLine(teacherLine);
    setLearnerLine(learnerLine);
    // The teacher's index gives the pair number when lines alternate from 0 with none passed over:
    // index 2 is pair 2, index 4 is pair 3.
    m_practice->actionPanel()->progressBar()->updateBar(teacherLine / 2 + 1, m_pairCount);
}

void DialogScene::finish()
{
    m_practice->stopAllAudio();
    m_practice->cancelRecording();
    // Without a hint, the end of the closing speech adds no robot bubble and the record button
    // does nothing.
    m_practice->clearHint();
    m_practice->avatar()->QXSpeak(WellDoneText);

    QList<PracticeAttempt> attempts;
    for (UserItem *item : m_practice->conversation()->itemsOf<UserItem>()) {
        attempts.append(PracticeAttempt{item->voiceId(), item->getEnString(),
                                        double(item->getFluScore()), double(item->getPronScore()),
                                        QString(), item->words()});
    }
    const QJsonObject scores = PracticeReport::withWords(PracticeReport::build(attempts), attempts);
    if (scores.isEmpty()) {
        qCCritical(lcReport, "##reportInfo is null");
        return;
    }
    m_submission->submit(m_stage->serverUrl(), m_stage->userId(),
                         PracticeReport::practiceRecord(sceneId(), m_sceneType, scores));
    openReport(scores);
}

void DialogScene::openReport(const QJsonObject &scores)
{
    // The "Well Done!" still plays over the report that hides this screen.
    m_leavingForReport = true;
    ReportScene *report = ReportScene::open(mainWindow(), scores, m_practice->recordings(),
                                            QXConstants::QXDIALOG_SCENE_NAME, sceneId());
    // The flag covers only open(), during which onHidden() can read it to keep the closing speech;
    // any later hiding drops the teacher's requests as usual.
    m_leavingForReport = false;
    if (!report) {
        return;
    }
    connect(report, &ReportScene::back_button_down, this, &DialogScene::pressBack);
    connect(report, &ReportScene::repractice_button_down, this, &DialogScene::rePractice);
    m_report = report;
}

void DialogScene::rePractice(const QString &sceneId)
{
    // A copy: setSceneData() rebuilds m_lines from the lines it is given.
    const QJsonArray lines = m_lines;
    setSceneData(sceneId, lines);
    m_practice->clearRecordings();
}

void DialogScene::pressBack()
{
    // The base class is named because DialogScene's own handleBack() calls pressBack(); an
    // unqualified call would recurse without end.
    PracticeScreen::handleBack();
}

bool DialogScene::handleBack()
{
    pressBack();
    return true;
}

void DialogScene::onHidden()
{
    // A scene still loading would start its practice behind the next screen.
    m_sceneInfo->cancel();
    // A score on its way still comes (its bubble is appended); the next
    // practice gives it up.
    m_practice->dropRequests(m_leavingForReport, /*keepScoring=*/true);
    m_practice->stopAllAudio();
    m_practice->cancelRecording();
}

ReportScene *DialogScene::reportScreen() const
{
    return m_report.data();
}
