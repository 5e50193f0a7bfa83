/*
 * Runs a conversation between the teacher avatar, the robot partner and the learner, and leaves it
 * to the screen to decide what each step leads to. Its methods append bubbles and wire their
 * buttons to speech, translation and playback, while signals from the avatar, the robot and the
 * action panel come back to private handlers that update the bubbles or pass the event on. Voice
 * ids tie this together: a bubble, its translation and its recording are matched by that string
 * alone. Each speech here is asked for after stopAllAudio(), since the reverse order would silence
 * it.
 */
#include "ConversationPractice.h"

#include "AudioClip.h"
#include "ConversationModel.h"
#include "DialogSceneActionPanel.h"
#include "LineItem.h"
#include "QXAIHuman.h"
#include "QXAIProxy.h"
#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "RecordPanel.h"
#include "RobotHintPanel.h"
#include "RobotItem.h"
#include "StoredAudioReply.h"
#include "TeacherItem.h"
#include "UserItem.h"
#include "WordTipPanel.h"

#include <QJsonObject>
#include <QUrl>

ConversationPractice::ConversationPractice(const Options &options, QObject *parent)
    : QObject(parent), m_options(options), m_avatar(new QXAIHuman(this)),
      m_actionPanel(new DialogSceneActionPanel(this)), m_conversation(new ConversationModel(this)),
      m_wordTip(new WordTipPanel(this)), m_hintPanel(new RobotHintPanel(this))
{
    if (const QXClientConf *conf = QXClientConf::instance()) {
        m_hintPanel->updateSize(conf->QXScele());
    }
    connect(m_avatar, &QXAIHuman::aihuman_speak_start, this,
            &ConversationPractice::onTeacherStarted);
    connect(m_avatar, &QXAIHuman::aihuman_speak_end, this,
            &ConversationPractice::teacher_speak_ended);
    connect(m_avatar, &QXAIHuman::aihuman_speech_arrived, this,
            &ConversationPractice::onSpeechArrived);
    connect(m_wordTip, &WordTipPanel::viseme_changed, m_avatar, &QXAIHuman::holdViseme);
    connect(m_wordTip, &WordTipPanel::teacher_word_requested, this,
            &ConversationPractice::sayTipWord);
    // The tip's recording plays alone whatever userPlayStopsAudio says, because all audio is
    // stopped before playRecording().
    connect(m_wordTip, &WordTipPanel::recording_requested, this, [this](const QString &id) {
        stopAllAudio();
        playRecording(id);
    });
    connect(robot(), &QXAIRobot::robot_speak_start, this, &ConversationPractice::onRobotStarted);
    connect(robot(), &QXAIRobot::robot_button_down, this, &ConversationPractice::robot_pressed);
    connect(robot(), &QXAIRobot::mt_result_generated, this,
            &ConversationPractice::onTranslationArrived);
    connect(robot(), &QXAIRobot::mt_failed, this, &ConversationPractice::onTranslationFailed);
    connect(m_actionPanel, &DialogSceneActionPanel::record_button_clicked, this,
            &ConversationPractice::onRecordButton);
    connect(m_actionPanel, &DialogSceneActionPanel::actionpanel_record_stop, this,
            &ConversationPractice::onRecordStop);
    connect(m_actionPanel, &DialogSceneActionPanel::record_unavailable, this,
            &ConversationPractice::learner_message);
}

ConversationPractice::~ConversationPractice() = default;

QXAIRobot *ConversationPractice::robot() const
{
    return m_actionPanel->robot();
}

// The voice id travels with the request and comes back as resourceId in onTranslationArrived() or
// onTranslationFailed(), which use it to find the bubble.
void ConversationPractice::connectLineItem(LineItem *item)
{
    connect(
        item, &LineItem::translate_button_clicked, this,
        [this](const QString &text, const QString &voiceId) { robot()->QXMT2CN(text, voiceId); });
}

TeacherItem *ConversationPractice::appendTeacherLine(const QString &voiceId, const QString &en,
                                                     const QString &cn)
{
    auto *item = new TeacherItem;
    // An empty cn shows TranslatingText; onTranslationFailed() later compares against that exact
    // text to tell a waiting bubble from a translated one.
    item->updateContent({{QStringLiteral("voiceId"), voiceId},
                         {QStringLiteral("en"), en},
                         {QStringLiteral("cn"), cn.isEmpty() ? TranslatingText : cn}});
    connectLineItem(item);
    // A new line closes a tip, and her speech from now on is the line's.
    m_wordTip->close();
    m_tipVoiceId.clear();
    connect(item, &TeacherItem::teacher_item_play, this, [this](const QString &text) {
        stopAllAudio();
        cancelRecording();
        // Forgetting the awaited word makes a failure of this speech count as the line's, so
        // onSpeechArrived() emits teacher_speech_failed instead of writing into the tip.
        m_tipVoiceId.clear();
        m_avatar->QXSpeak(text);
    });
    m_conversation->appendItem(item);
    item->displayWait();
    return item;
}

RobotItem *ConversationPractice::showHintBubble()
{
    if (!m_hint) {
        return nullptr;
    }
    // The children are the bubbles and the end panel; the newest bubble is
    // the one before the end panel.
    if (m_conversation->rowCount() > 2 && m_conversation->lastItem() &&
        m_conversation->lastItem()->voiceId() == m_hint->voiceId) {
        // Asking for the same hint twice in a row adds one bubble: with a teacher line and the
        // hint shown, rowCount() is 3 and the newest voice id equals the hint's.
        return nullptr;
    }
    auto *item = new RobotItem;
    item->updateContent(m_hint->toContent());
    connectLineItem(item);
    connect(item, &RobotItem::robot_item_play, this, [this](const QString &text) {
        stopAllAudio();
        cancelRecording();
        robot()->QXSpeak(text);
    });
    m_conversation->appendItem(item);
    scrollToEnd();
    return item;
}

UserItem *ConversationPractice::appendUserResult(const QString &voiceId,
                                                 const EvaluationResult &result,
                                                 bool displayTryFlag)
{
    auto *item = new UserItem;
    item->updateContent({{QStringLiteral("voiceId"), voiceId},
                         {QStringLiteral("en"), result.text},
                         {QStringLiteral("fluScore"), result.flu},
                         {QStringLiteral("pronScore"), result.pron},
                         {QStringLiteral("displayText"), result.displayText}},
                        displayTryFlag);
    connect(item, &UserItem::user_item_play, this, [this](const QString &id) {
        if (m_options.userPlayStopsAudio) {
            stopAllAudio();
            cancelRecording();
        }
        playRecording(id);
    });
    item->setWords(result.words);
    connect(item, &UserItem::word_tapped, this,
            [this](const EvaluatedWord &word, const QString &id) {
                // Whether the recording is held is looked up at the tap, so a tip opened after
                // clearRecordings() or removeRecording() is told that none is left.
                m_wordTip->open(word, id, m_recordings.contains(id));
            });
    m_conversation->appendItem(item);
    return item;
}

RobotItem *ConversationPractice::lastRobotItem() const
{
    const QList<RobotItem *> robots = m_conversation->itemsOf<RobotItem>();
    return robots.isEmpty() ? nullptr : robots.last();
}

void ConversationPractice::scrollToEnd()
{
    m_conversation->requestScrollToEnd();
}

void ConversationPractice::clearConversation()
{
    m_wordTip->close();
    m_conversation->clear();
}

void ConversationPractice::sayTipWord(const QString &word, double speed)
{
    stopAllAudio();
    cancelRecording();
    // The id is set before the speech is asked for, so onSpeechArrived() can recognise the answer
    // however soon it comes.
    m_tipVoiceId = QXAIHuman::voiceIdOf(word);
    m_avatar->QXSpeak(word, speed);
}

void ConversationPractice::onSpeechArrived(int retCode, const QString &voiceId)
{
    // A word of a tip said slowly, like a line said again, ends as any of
    // her lines does (the hint follows only once); only its failure is told
    // apart, as it stops no practice.
    // (A failure carries no voice id: it is the word's while one is awaited.)
    const bool tipWord = !m_tipVoiceId.isEmpty() && (voiceId == m_tipVoiceId || retCode != 0);
    // tipWord is worked out first because this clears the id: with a word awaited, a failure with
    // an empty voice id goes to the tip, and the next failure, with no word awaited, counts as the
    // teacher line's.
    m_tipVoiceId.clear();
    if (retCode == 0) {
        return;
    }
    if (tipWord) {
        m_wordTip->setMessage(WordTipPanel::SpeechFailedText);
        return;
    }
    emit teacher_speech_failed();
}

void ConversationPractice::stopAllAudio()
{
    m_avatar->stopSpeak();
    robot()->stopSpeak();
    m_actionPanel->echoPlayer()->stop();
}

void ConversationPractice::dropRequests(bool keepTeacherSpeech, bool keepScoring)
{
    m_avatar->dropRequests(keepTeacherSpeech, keepScoring);
    robot()->dropRequests();
}

void ConversationPractice::cancelRecording()
{
    m_actionPanel->cancelRecord();
}

void ConversationPractice::storeRecording(const QString &voiceId, const QByteArray &samples)
{
    // insert() overwrites, so a second try at the same hint replaces the samples of the first
    // under the shared voice id.
    m_recordings.insert(voiceId, samples);
}

// A missing id is fetched if the options allow it and is otherwise ignored silently, a stored but
// empty recording is logged and not fetched, and samples that are held play at once.
void ConversationPractice::playRecording(const QString &voiceId)
{
    const auto found = m_recordings.constFind(voiceId);
    if (found == m_recordings.constEnd()) {
        if (m_options.fetchMissingRecordings && !voiceId.isEmpty()) {
            fetchRecording(voiceId);
        }
        return;
    }
    if (found->isEmpty()) {
        qCCritical(lcPractice, "##audio data is empty.");
        return;
    }
    QXAudioPlayer *echo = m_actionPanel->echoPlayer();
    echo->stop();
    echo->play(AudioClip::pcm16(*found, 16000, false));
}

void ConversationPractice::fetchRecording(const QString &voiceId)
{
    // One request object serves every fetch, so the completed signal is connected once; a new
    // connection per fetch would play a reply several times.
    if (!m_audioRequest) {
        m_audioRequest = new QXHttpRequest(this);
        connect(m_audioRequest, &QXHttpRequest::completed, this,
                &ConversationPractice::onRecordingFetched);
    }
    // The bubble pressed last is the one to play.
    m_audioRequest->cancel();
    // The id only names the recording in the log; the reply is played without being matched
    // against it, which is why the earlier request has to be cancelled first.
    m_fetchingVoiceId = voiceId;
    const QXClientConf *conf = QXClientConf::instance();
    const QString serverUrl = conf ? conf->QXLogicServerUrl() : QString();
    const QString userId = conf ? conf->QXUserId() : QString();
    const int started = m_audioRequest->postJson(
        QUrl(serverUrl + QStringLiteral("/logic/content/getAudioData")),
        QJsonObject{{QStringLiteral("userId"), userId}, {QStringLiteral("voiceId"), voiceId}});
    if (started != 0) {
        qCCritical(lcPractice, "An error occurred in the getAudioData HTTP request.");
    }
}

void ConversationPractice::onRecordingFetched(int transferResult, int, const QByteArray &body)
{
    const QString voiceId = m_fetchingVoiceId;
    m_fetchingVoiceId.clear();
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcPractice).noquote() << "##failed to fetch the recording" << voiceId;
        return;
    }
    const std::optional<StoredAudio> recording = StoredAudioReply::read(body, lcPractice());
    if (!recording) {
        return;
    }
    // The samples are played but not put into m_recordings, so pressing the same bubble again
    // fetches them again.
    QXAudioPlayer *echo = m_actionPanel->echoPlayer();
    echo->stop();
    echo->play(AudioClip::pcm16(recording->samples, 16000, false));
}

void ConversationPractice::onRecordButton()
{
    // The recording is started under the hint's voice id, so without a hint the press does
    // nothing. The screen can compare that id with its current hint once the recording is
    // confirmed.
    if (!m_hint) {
        return;
    }
    stopAllAudio();
    m_wordTip->close();
    m_actionPanel->recordPanel()->startRecord(m_hint->voiceId);
}

void ConversationPractice::onRecordStop(const QString &voiceId, const QByteArray &samples)
{
    // The wait shown here is left for the screen to end. The recording is stored before the
    // signal, so that a slot can already play it or read it from recordings().
    m_actionPanel->displayWait();
    storeRecording(voiceId, samples);
    emit recording_confirmed(voiceId, samples);
}

void ConversationPractice::onTeacherStarted()
{
    // The signal names no line, so the wait is hidden on every teacher bubble.
    for (TeacherItem *item : m_conversation->itemsOf<TeacherItem>()) {
        item->hideWait();
    }
    emit teacher_speak_started();
}

void ConversationPractice::onRobotStarted()
{
    for (RobotItem *item : m_conversation->itemsOf<RobotItem>()) {
        item->hideWait();
    }
}

void ConversationPractice::onTranslationArrived(const QString &text, const QString &resourceId)
{
    if (text.isEmpty()) {
        qCCritical(lcPractice, "##failed to get mt result");
        onTranslationFailed(resourceId);
        return;
    }
    // Bubbles that share the voice id all receive the text, so a line shown twice under one id is
    // translated in both places.
    m_conversation->updateCnTextFor(resourceId, text);
}

void ConversationPractice::onTranslationFailed(const QString &resourceId)
{
    // Only a bubble still waiting shows the failure; a Chinese text it
    // already had stays.
    for (LineItem *line : m_conversation->itemsOf<LineItem>()) {
        if (line->voiceId() == resourceId && line->chineseText() == TranslatingText) {
            line->updateCnText(TranslationFailedText);
        }
    }
}
