/*
 * Runs an open conversation as a loop of server requests. The first reply and each later one
 * deliver an exchange, which takeExchange() speaks, adds to the history and turns into the
 * learner's hint; a confirmed recording then posts the audio with that history to get the next
 * exchange. A failed first request closes the screen, whereas a failed later one leaves pair index
 * and history as they were, so the answer can be repeated. The screen must be in the main window
 * before start(), because the error path needs that window.
 */
#include "FreeTalkScene.h"

#include "ConversationPractice.h"
#include "DialogSceneActionPanel.h"
#include "EvaluationResult.h"
#include "FreeTalkExchange.h"
#include "LoadState.h"
#include "QXAIHuman.h"
#include "QXAIRobot.h"
#include "QXClientConf.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "RobotItem.h"
#include "appmain.h"

#include <QDateTime>
#include <QJsonArray>
#include <QPointer>

namespace {

// Read anew for each request, so a changed level counts from the next answer on; without a
// configuration object it is "PreA".
QString levelNow()
{
    return QXClientConf::instance() ? QXClientConf::instance()->QXUserLevel()
                                    : QStringLiteral("PreA");
}

} // namespace

// An empty clock is replaced by the system time in seconds; tests or callers can pass their own.
FreeTalkScene::FreeTalkScene(QObject *parent, Clock clock)
    : SceneNode(parent), m_stage(new PracticeStage(WaitText1, WaitText2, this)),
      m_practice(new ConversationPractice(ConversationPractice::Options{true, true}, this)),
      m_firstRequest(new QXHttpRequest(QXHttpRequest::Kind::Speech, this)),
      m_nextRequest(new QXHttpRequest(QXHttpRequest::Kind::Speech, this)),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentSecsSinceEpoch(); }))
{
    setName(SceneName);
    setTitle(QStringLiteral("自由对话"));
    setViewUrl(QUrl(ViewPath));
    // The screen opens in its waiting view.
    m_stage->setWaiting(true);
    // Needs the stage and the clock, both set in the initialiser list. User "u1" starting at 1000
    // gives "u1#1000", which is also the request id of the first exchange and the prefix of the
    // voice ids.
    m_conversationId = m_stage->userId() + QLatin1Char('#') + QString::number(m_clock());

    connect(m_practice, &ConversationPractice::teacher_speak_started, this,
            [this] { m_stage->setWaiting(false); });
    connect(m_practice, &ConversationPractice::teacher_speak_ended, this,
            [this] { m_practice->showHintBubble(); });
    // Failed speech has to do the work of both the started and the ended signal; otherwise the
    // waiting view would stay and the hint would not appear.
    connect(m_practice, &ConversationPractice::teacher_speech_failed, this, [this] {
        m_stage->setWaiting(false);
        m_practice->showHintBubble();
        m_stage->showBanner(QStringLiteral("老师的语音暂时无法播放，请看文字继续对话"));
    });
    connect(m_practice, &ConversationPractice::robot_pressed, this, &FreeTalkScene::onRobotPressed);
    connect(m_practice, &ConversationPractice::recording_confirmed, this,
            &FreeTalkScene::onRecordingConfirmed);
    connect(m_practice, &ConversationPractice::learner_message, m_stage,
            &PracticeStage::showBanner);
    connect(m_firstRequest, &QXHttpRequest::completed, this, &FreeTalkScene::onFirstReply);
    connect(m_nextRequest, &QXHttpRequest::completed, this, &FreeTalkScene::onNextReply);
}

FreeTalkScene::~FreeTalkScene() = default;

FreeTalkScene *FreeTalkScene::open(appmain *mainWindow)
{
    if (!mainWindow) {
        return nullptr;
    }
    if (AppPlugin *host = mainWindow->host()) {
        host->checkRecordPermission();
    }
    // The order matters: start() can fail at once, and leaveWithError() then needs the main window
    // to leave and to show its message.
    auto *screen = new FreeTalkScene(mainWindow);
    mainWindow->appendScreen(screen);
    mainWindow->display(screen->name());
    screen->start();
    return screen;
}

// Joins conversation, pair index, current time and a letter, "T" for the teacher's line and "R"
// for the suggested answer. In conversation "u1#1000", pair 2 at time 1060 gives
// "u1#1000#2#1060#R".
QString FreeTalkScene::voiceIdFor(const QString &letter) const
{
    return m_conversationId + QLatin1Char('#') + QString::number(m_pairIndex) + QLatin1Char('#') +
           QString::number(m_clock()) + QLatin1Char('#') + letter;
}

void FreeTalkScene::start()
{
    const int started = m_firstRequest->postJson(
        QUrl(m_stage->serverUrl() + QStringLiteral("/logic/api/getFirstQAPair")),
        QJsonObject{{QStringLiteral("userId"), m_stage->userId()},
                    {QStringLiteral("requestId"), m_conversationId},
                    {QStringLiteral("userLevel"), levelNow()}});
    // Any value but 0 means that the request did not start, so the screen leaves straight away.
    if (started != 0) {
        qCCritical(lcPractice, "An error occurred in the getFirstQAPair HTTP request.");
        leaveWithError(QStringLiteral("网络异常错误"));
    }
}

void FreeTalkScene::onFirstReply(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcPractice, "##An error occurred in get firstQA HTTP request.");
        // No answer is the network's fault, not the server's.
        leaveWithError(LoadState::NetworkFailedText);
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getFisrtQAPair request:{0}"),
        QStringLiteral("##unexcepted response format in getFisrtQAPair request:{0}"),
        QStringLiteral("##unexcepted error in getFisrtQAPair request:{0}"),
        QString(),
    };
    const auto result = QXReplyCheck::check(body, wording, lcPractice());
    if (result.outcome == QXReplyCheck::Outcome::ServerFailed) {
        leaveWithError(LoadState::ServerBusyText);
        return;
    }
    if (!result.ok()) {
        leaveWithError(LoadState::BrokenReplyText);
        return;
    }
    // A reply that passed the general check can still carry an unusable pair, which is treated as
    // a broken reply.
    const auto exchange =
        FreeTalkExchange::fromJson(result.reply.value(QLatin1String("firstPair")));
    if (!exchange) {
        qCCritical(lcPractice).noquote()
            << QXReplyCheck::fill(wording.serverFailed, QString::fromUtf8(body));
        leaveWithError(LoadState::BrokenReplyText);
        return;
    }
    m_pairIndex = 0;
    takeExchange(*exchange);
}

// Expects m_pairIndex to be set already, since both voice ids are built from it. It also replaces
// m_learnerRole, so the previous answer must be in the history before this runs.
void FreeTalkScene::takeExchange(const FreeTalkExchange &exchange)
{
    // The teacher's line: audio already playing is not stopped.
    m_practice->appendTeacherLine(voiceIdFor(QStringLiteral("T")), exchange.teacherText, QString());
    m_practice->avatar()->QXSpeak(exchange.teacherText);
    // Entries have the form "role:text". The history sent with an answer therefore ends with the
    // teacher line being answered; the answer itself travels as audio.
    m_history.append(exchange.teacherRole + QLatin1Char(':') + exchange.teacherText);
    m_practice->scrollToEnd();
    // The suggested answer, shown when the teacher has finished.
    m_learnerRole = exchange.learnerRole;
    // The hint starts with a placeholder as its translation.
    m_practice->setHint(PracticeHint{voiceIdFor(QStringLiteral("R")),
                                     ConversationPractice::TranslatingText, exchange.learnerText});
}

void FreeTalkScene::onRecordingConfirmed(const QString &voiceId, const QByteArray &samples)
{
    // Kept because the reply handler takes the voice id from here, not from the reply, to attach
    // the score.
    m_lastSentVoiceId = voiceId;
    // A repeated voice id moves to the newest place instead of counting twice. With 100 recordings
    // kept, a new id makes 101 and the oldest is removed.
    m_recordingOrder.removeAll(voiceId);
    m_recordingOrder.append(voiceId);
    while (m_recordingOrder.size() > KeptRecordings) {
        m_practice->removeRecording(m_recordingOrder.takeFirst());
    }
    const QString userId =
        QXClientConf::instance() ? QXClientConf::instance()->QXUserId() : m_stage->userId();
    const int started = m_nextRequest->postJson(
        QUrl(m_stage->serverUrl() + QStringLiteral("/logic/api/getNextQAPair")),
        QJsonObject{{QStringLiteral("userId"), userId},
                    {QStringLiteral("voiceId"), voiceId},
                    {QStringLiteral("userLevel"), levelNow()},
                    {QStringLiteral("audioData"), QString::fromLatin1(samples.toBase64())},
                    {QStringLiteral("history"), QJsonArray::fromStringList(m_history)}});
    if (started != 0) {
        qCCritical(lcPractice, "An error occurred in the getNextQAPair HTTP request.");
        recoverAfterFailure(NetworkAgainText);
    }
}

void FreeTalkScene::onNextReply(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        recoverAfterFailure(NetworkAgainText);
        return;
    }
    const QXReplyCheck::Wording wording{
        QStringLiteral("##unexcepted response in getNextQAPair request:{0}"),
        QStringLiteral("##unexcepted response format in getNextQAPair request:{0}"),
        QStringLiteral("##unexcepted error in getNextQAPair request:{0}"),
        QString(),
    };
    const auto result = QXReplyCheck::check(body, wording, lcPractice());
    if (!result.ok()) {
        recoverAfterFailure(result.outcome == QXReplyCheck::Outcome::ServerFailed
                                ? BusyAgainText
                                : BrokenAgainText);
        return;
    }
    const auto exchange = FreeTalkExchange::fromJson(result.reply.value(QLatin1String("nextQA")));
    const auto evaluation =
        EvaluationResult::fromJson(result.reply.value(QLatin1String("evalResult")));
    // Both parts are required before anything changes, so a reply with a score but no next
    // exchange leaves the conversation as it was.
    if (!exchange || !evaluation) {
        qCCritical(lcPractice).noquote()
            << QXReplyCheck::fill(wording.serverFailed, QString::fromUtf8(body));
        recoverAfterFailure(BrokenAgainText);
        return;
    }
    DialogSceneActionPanel *panel = m_practice->actionPanel();
    panel->displayScore(evaluation->total);
    m_practice->appendUserResult(m_lastSentVoiceId, *evaluation, false);
    // The learner's text as the server recognised it goes in under the old role, ahead of the next
    // teacher line, which keeps the history in spoken order.
    m_history.append(m_learnerRole + QLatin1Char(':') + evaluation->text);
    panel->hideWait();
    // Raised before the exchange is taken, so that its voice ids carry the new number: the first
    // exchange has 0, the one after the first scored answer 1.
    ++m_pairIndex;
    takeExchange(*exchange);
}

// The panel ignores the record button while it waits, so without hideWait() the learner could not
// try again.
void FreeTalkScene::recoverAfterFailure(const QString &banner)
{
    // The learner can say the answer again.
    m_practice->actionPanel()->hideWait();
    m_stage->showBanner(banner);
}

void FreeTalkScene::onRobotPressed()
{
    const auto &hint = m_practice->hint();
    if (!hint) {
        return;
    }
    // The bubble is shown before the lookup, so that there is a robot item to carry the waiting
    // state while the hint is spoken.
    m_practice->showHintBubble();
    if (RobotItem *item = m_practice->lastRobotItem()) {
        item->displayWait();
    }
    m_practice->robot()->QXSpeak(hint->en);
}

void FreeTalkScene::leaveWithError(const QString &error)
{
    // The window is fetched before leaving because the message is shown on it afterwards. Nothing
    // is shown when leave() refuses or the text is empty.
    appmain *main = mainWindow();
    if (main && leave() && !error.isEmpty()) {
        main->displayError(error);
    }
}

void FreeTalkScene::pressBack()
{
    leave();
}

bool FreeTalkScene::handleBack()
{
    pressBack();
    return true;
}

// Ends what the practice still has running, so that no sound or recording continues behind another
// screen.
void FreeTalkScene::onHidden()
{
    m_practice->dropRequests();
    m_practice->stopAllAudio();
    m_practice->cancelRecording();
}
