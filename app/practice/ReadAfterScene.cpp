/*
 * Runs a read-after practice: the teacher speaks a sentence, the learner records it, and its score
 * is kept for the report. startScene() asks for the scene, whose lines go through setSceneData()
 * to startPractice(), and showSentence() sets up each sentence from there. Translations and scores
 * arrive later by signal and are matched by resource id or voice id, since the learner may have
 * moved on. m_scoring, m_finishAfterScore and m_finishWait together decide whether finish() runs
 * at once or waits for a score still on its way.
 */
#include "ReadAfterScene.h"

#include "ActionPanel.h"
#include "AudioPanel.h"
#include "EvaluationResult.h"
#include "PracticeReport.h"
#include "PracticeReportSubmission.h"
#include "QXAIHuman.h"
#include "QXAIProxy.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXLogging.h"
#include "QXProgressBar.h"
#include "QXSceneInfoRequest.h"
#include "QXSceneModel.h"
#include "ReadAfterContentItem.h"
#include "ReportScene.h"
#include "appmain.h"

ReadAfterScene::ReadAfterScene(QObject *parent)
    : PracticeScreen(parent), m_stage(new PracticeStage(WaitText1, WaitText2, this)),
      m_model(new QXSceneModel(QString(), this)), m_avatar(new QXAIHuman(this)),
      m_actionPanel(new ActionPanel(this)), m_sentence(new ReadAfterContentItem(this)),
      m_sceneInfo(new QXSceneInfoRequest(this)), m_submission(new PracticeReportSubmission(this))
{
    connect(m_sceneInfo, &QXSceneInfoRequest::scene_info_loaded, this,
            [this](const QString &sceneId, const QString &sceneType, const QJsonArray &lines) {
                m_sceneType = sceneType;
                // An answer without a scene id keeps the id that was asked for.
                setSceneData(sceneId.isEmpty() ? this->sceneId() : sceneId, lines);
                // With no lines showSentence() returns early and the teacher never speaks, so
                // nothing else would end the busy view.
                if (m_model->count() == 0) {
                    m_stage->showFailure(QXSceneInfoRequest::MalformedText);
                }
            });
    connect(m_sceneInfo, &QXSceneInfoRequest::scene_info_malformed, this,
            [this] { m_stage->showFailure(QXSceneInfoRequest::MalformedText); });
    connect(m_sceneInfo, &QXSceneInfoRequest::scene_info_failed, m_stage,
            &PracticeStage::showFailure);
    connect(m_avatar, &QXAIHuman::aihuman_speak_start, this, &ReadAfterScene::onTeacherStarted);
    connect(m_avatar, &QXAIHuman::aihuman_eval_result_generated, this,
            &ReadAfterScene::onEvaluation);
    connect(m_avatar, &QXAIHuman::aihuman_speech_arrived, this,
            [this](int result, const QString &) {
                if (result != 0) {
                    onTeacherSpeechFailed();
                }
            });
    connect(robot(), &QXAIRobot::robot_button_down, this, [this] {
        if (const QXReadContentItem *item = m_model->itemAt(m_currentIndex)) {
            robot()->QXSpeak(item->hintText);
        }
    });
    connect(robot(), &QXAIRobot::mt_result_generated, this, &ReadAfterScene::onTranslation);
    connect(m_actionPanel->audioPanel(), &AudioPanel::qxaudio_panel_play, this, [this] {
        if (const QXReadContentItem *item = m_model->itemAt(m_currentIndex)) {
            m_avatar->QXSpeak(item->englishText);
        } else {
            // No speech follows, so onTeacherStarted() would not come to hide the wait.
            m_actionPanel->audioPanel()->hidePlayWait();
        }
    });
    connect(m_actionPanel, &ActionPanel::actionpanel_record_stop, this,
            &ReadAfterScene::onRecordStop);
    connect(m_actionPanel, &ActionPanel::record_unavailable, m_stage, &PracticeStage::showBanner);
    m_finishWait.setSingleShot(true);
    m_finishWait.setInterval(FinishWaitMs);
    connect(&m_finishWait, &QTimer::timeout, this, [this] {
        qCWarning(lcPractice, "##score of the last sentence did not arrive; finishing without it");
        // The flag and the scoring are cleared before finish(), so a score that arrives later
        // cannot finish the practice a second time.
        m_finishAfterScore = false;
        m_scoring.reset();
        m_actionPanel->audioPanel()->hideRecordWait();
        finish();
    });
}

ReadAfterScene::~ReadAfterScene() = default;

QXAIRobot *ReadAfterScene::robot() const
{
    return m_actionPanel->robot();
}

QString ReadAfterScene::verdictFor(double score)
{
    if (score >= 80) {
        return QStringLiteral("perfect");
    }
    if (score >= 60) {
        return QStringLiteral("good");
    }
    return QStringLiteral("try again");
}

int ReadAfterScene::startScene(const QString &sceneId)
{
    // The view goes up before the request and comes down when the teacher starts or her speech
    // fails, not when the lines arrive.
    m_stage->setWaiting(true);
    setSceneId(sceneId);
    return m_sceneInfo->request(m_stage->serverUrl(), m_stage->userId(), sceneId);
}

void ReadAfterScene::setSceneData(const QString &sceneId, const QJsonArray &lines)
{
    setSceneId(sceneId);
    m_model->setSceneId(sceneId);
    m_model->updateContentItems(lines);
    // startPractice() takes the sentence count from the model, so the lines must be in it by now.
    startPractice();
}

// Clears what the last round left before the first sentence is shown; a newly loaded scene and
// rePractice() both come through here.
void ReadAfterScene::startPractice()
{
    // Nothing asked for by the previous practice is sent or played now.
    dropRequests();
    stopAllAudio();
    cancelRecording();
    m_recordings.clear();
    m_attempts.clear();
    m_scoring.reset();
    m_finishAfterScore = false;
    // Left running, the old wait would time out and finish the new practice.
    m_finishWait.stop();
    m_askedTranslations.clear();
    // The scoring it stood for was reset above.
    m_actionPanel->audioPanel()->hideRecordWait();
    m_count = m_model->count();
    m_currentIndex = 0;
    // Emitted here too, because showSentence() returns early on an empty scene although the index
    // has gone back to 0.
    emit currentIndexChanged();
    showSentence(0);
}

void ReadAfterScene::showSentence(int index)
{
    const QXReadContentItem *item = m_model->itemAt(index);
    if (!item) {
        return;
    }
    // A recording made for one sentence is never confirmed on another.
    cancelRecording();
    // Stays until onTeacherStarted() or onTeacherSpeechFailed() hides it.
    m_actionPanel->audioPanel()->displayPlayWait();
    m_currentIndex = index;
    // The index counts from 0 and the bar from 1: index 2 of five sentences shows as 3 of 5.
    m_actionPanel->progressBar()->updateBar(index + 1, m_count);
    // The sentence is shown at once with an empty Chinese line, which onTranslation() fills when
    // the answer comes.
    if (item->chineseText.isEmpty()) {
        requestTranslation(index);
    }
    m_sentence->setText(item->englishText, item->chineseText);
    // The next recording is made under this id, and onRecordStop() finds its sentence by it.
    m_actionPanel->updateVoiceId(item->voiceId);
    emit currentIndexChanged();
    m_avatar->QXSpeak(item->englishText);
}

// Asks for the Chinese of one sentence, with its index as the resource id by which onTranslation()
// finds it again.
void ReadAfterScene::requestTranslation(int index)
{
    const QXReadContentItem *item = m_model->itemAt(index);
    if (!item) {
        return;
    }
    const QString resourceId = QString::number(index);
    // An id stays in the table when its answer never comes, so having asked counts only while the
    // "mt" request is busy; after that the sentence is asked for again.
    if (m_askedTranslations.contains(resourceId) &&
        robot()->proxy()->isBusy(QStringLiteral("mt"))) {
        return; // its answer is on the way
    }
    // Noted only when the request started, so the table holds no sentence that was never sent.
    if (robot()->QXMT2CN(item->englishText, resourceId) == 0) {
        m_askedTranslations.insert(resourceId, item->englishText);
    }
}

void ReadAfterScene::onTranslation(const QString &text, const QString &resourceId)
{
    // The English text asked for under that id, or null when this practice
    // did not ask for it (an answer that is not ours).
    const QString askedFor = m_askedTranslations.take(resourceId);

    bool isNumber = false;
    const int index = resourceId.toInt(&isNumber);
    const QXReadContentItem *item = isNumber ? m_model->itemAt(index) : nullptr;
    // A translation of another practice (index out of range, or another
    // English text at that index) is dropped.
    const bool ours = !askedFor.isNull() && item && item->englishText == askedFor;
    if (!text.isEmpty() && ours) {
        m_model->setChineseText(index, text);
        // An answer for another sentence goes into the model only; showSentence() displays it once
        // the learner gets there.
        if (index == m_currentIndex) {
            m_sentence->setText(item->englishText, text);
        }
    }
    // The sentence shown still without Chinese asks again, unless this was
    // its own answer (an empty translation is not asked for again and again).
    const QXReadContentItem *current = m_model->itemAt(m_currentIndex);
    // For example, with index 3 shown and still without Chinese, the answer for index 2 leads to a
    // request for 3, while an empty answer for 3 itself does not.
    if (current && current->chineseText.isEmpty() && (index != m_currentIndex || !ours)) {
        requestTranslation(m_currentIndex);
    }
}

void ReadAfterScene::onTeacherStarted()
{
    // Matters for the first sentence; for later ones the view is already down and this changes
    // nothing.
    m_stage->setWaiting(false);
    m_actionPanel->audioPanel()->hidePlayWait();
}

void ReadAfterScene::onTeacherSpeechFailed()
{
    // The learner can still read the sentence after its text.
    m_stage->setWaiting(false);
    m_actionPanel->audioPanel()->hidePlayWait();
    m_stage->showBanner(QStringLiteral("老师的语音暂时无法播放，请看文字跟读"));
}

void ReadAfterScene::pressPrevious()
{
    if (m_finishAfterScore) {
        return; // the report is on its way
    }
    if (m_currentIndex > 0) {
        showSentence(m_currentIndex - 1);
    }
}

// With five sentences, indexes 0 to 3 move on and index 4 finishes. In an empty practice neither
// branch runs, as 0 is not below -1 and the count is not above 0. Further presses while the report
// waits for a score are ignored.
void ReadAfterScene::pressNext()
{
    if (m_currentIndex < m_count - 1) {
        showSentence(m_currentIndex + 1);
    } else if (m_count > 0 && !m_finishAfterScore) {
        if (m_scoring.isScoring()) {
            // The last sentence's score is on its way: it belongs in the
            // report, so the report waits for it (not for ever).
            m_finishAfterScore = true;
            m_finishWait.start();
            return;
        }
        finish();
    }
}

// Gives -1 for an id of no sentence here. rePractice() renews the ids, so a late recording or
// score of the round before ends up there too.
int ReadAfterScene::indexOfVoiceId(const QString &voiceId) const
{
    const QList<QXReadContentItem> &items = m_model->contentItems();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).voiceId == voiceId) {
            return i;
        }
    }
    return -1;
}

void ReadAfterScene::onRecordStop(const QString &voiceId, const QByteArray &samples)
{
    const int index = indexOfVoiceId(voiceId);
    if (index < 0) {
        return; // a recording of no sentence of this practice
    }
    m_actionPanel->audioPanel()->displayRecordWait();
    // Stored before scoring, so the report gets the samples even when the scoring fails.
    m_recordings.insert(voiceId, samples);
    // Scored against the sentence the recording was made for.
    m_scoring.begin(voiceId);
    // begin() has to come before this call, so that the scoring is open when its answer arrives. A
    // request that did not start has no answer to end the wait, so both are undone here.
    if (m_avatar->QXScore(samples, m_model->itemAt(index)->englishText, voiceId) != 0) {
        m_scoring.reset();
        m_actionPanel->audioPanel()->hideRecordWait();
        m_stage->showBanner(QStringLiteral("评分失败，请再录一次"));
    }
}

void ReadAfterScene::onEvaluation(int retCode, const QJsonValue &evalResult, const QString &voiceId)
{
    AudioPanel *audioPanel = m_actionPanel->audioPanel();
    const int index = indexOfVoiceId(voiceId);
    // True for any sentence of this practice, not just the one on screen: a score for index 1
    // still counts when the learner has moved on to index 2.
    const bool isCurrent = index >= 0;
    const auto result = m_scoring.accept(retCode, evalResult, voiceId, isCurrent,
                                         [audioPanel] { audioPanel->hideRecordWait(); });
    if (result) {
        m_actionPanel->displayScore(result->total);
        robot()->QXSpeak(verdictFor(result->total));
        audioPanel->hideRecordWait();
        // The attempt counts for the sentence its voice id names; an id whose
        // index cannot be read (a "#" in the scene id) is shown, not kept.
        if (QXSceneModel::getItemIndex(voiceId) >= 0) {
            // The Chinese text is copied now, so a translation that arrives after the score does
            // not reach this attempt.
            m_attempts.insert(
                index, PracticeAttempt{voiceId, result->displayText, result->flu, result->pron,
                                       m_model->itemAt(index)->chineseText, result->words});
        } else {
            qCWarning(lcPractice).noquote() << "##attempt without a sentence index:" << voiceId;
        }
    }
    // Looked at after a failed evaluation too, so the report need not sit out the timer; while the
    // scoring is still open, the wait goes on.
    if (m_finishAfterScore && !m_scoring.isScoring()) {
        m_finishAfterScore = false;
        m_finishWait.stop();
        finish();
    }
}

void ReadAfterScene::finish()
{
    const QList<PracticeAttempt> attempts = m_attempts.values();
    // Both calls take the same list, because the words are matched to the entries by position.
    const QJsonObject scores = PracticeReport::withWords(PracticeReport::build(attempts), attempts);
    // No attempt was kept, so nothing is sent or shown and the screen goes back.
    if (scores.isEmpty()) {
        qCCritical(lcReport, "##reportInfo is null");
        releaseBack();
        return;
    }
    m_avatar->QXSpeak(WellDoneText);
    m_submission->submit(m_stage->serverUrl(), m_stage->userId(),
                         PracticeReport::practiceRecord(m_model->sceneId(), m_sceneType, scores));
    // The "Well Done!" still plays over the report that hides this screen.
    m_leavingForReport = true;
    ReportScene *report =
        ReportScene::open(mainWindow(), scores, m_recordings,
                          QXConstants::QXREADAFTERSCENE_SCENE_NAME, m_model->sceneId());
    // The flag is up only during open(), so that onHidden() keeps the speech if the report hides
    // this screen, and drops it on a later departure.
    m_leavingForReport = false;
    // The record has been handed to submit() by now, whether or not the report could open.
    if (!report) {
        return;
    }
    connect(report, &ReportScene::back_button_down, this, &ReadAfterScene::releaseBack);
    connect(report, &ReportScene::repractice_button_down, this,
            [this](const QString &) { rePractice(); });
    m_report = report;
}

// Practises the lines already loaded again, without asking the server for the scene.
void ReadAfterScene::rePractice()
{
    // New voice ids, so the new attempts do not share recordings with the
    // report just stored.
    m_model->renewVoiceIds();
    startPractice();
}

// The one way out, shared by the back key, the report's back button and a finish without scores.
void ReadAfterScene::releaseBack()
{
    PracticeScreen::handleBack();
}

bool ReadAfterScene::handleBack()
{
    releaseBack();
    return true;
}

void ReadAfterScene::stopAllAudio()
{
    m_avatar->stopSpeak();
    robot()->stopSpeak();
    m_actionPanel->echoPlayer()->stop();
}

void ReadAfterScene::cancelRecording()
{
    m_actionPanel->cancelRecord();
}

// keepSpeech concerns the teacher only; the robot's requests are dropped either way.
void ReadAfterScene::dropRequests(bool keepSpeech)
{
    m_avatar->dropRequests(keepSpeech);
    robot()->dropRequests();
}

void ReadAfterScene::onHidden()
{
    // A scene still loading would start its practice behind the next screen.
    m_sceneInfo->cancel();
    dropRequests(m_leavingForReport);
    // Comes after the requests are dropped, so that no answer still on its way starts a sound
    // again; startPractice() keeps the same order.
    stopAllAudio();
    cancelRecording();
}

ReportScene *ReadAfterScene::reportScreen() const
{
    return m_report.data();
}
