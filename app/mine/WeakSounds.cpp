/*
 * Loads two lists with two requests that run side by side and folds their outcomes into one load
 * state. reload starts both; each completion handler checks its own reply, fills its own model and
 * calls finishOne, which reports success once neither request is busy and neither has failed. The
 * two loaded flags are not reset by a new load, so earlier rows stay when a later load fails. A
 * retry or a return to the screen leads back to reload, and leaving cancels both requests.
 */
#include "WeakSounds.h"

#include "LoadState.h"
#include "ProgressModel.h"
#include "QXAIHuman.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "QXLogging.h"
#include "QXReplyCheck.h"
#include "WeakSoundModel.h"
#include "appmain.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// arg replaces only %1 and leaves {0} for the reply check to fill: "getProgress" gives
// "##unexcepted response in getProgress request:{0}".
QXReplyCheck::Wording wordingFor(const QString &name)
{
    return {QStringLiteral("##unexcepted response in %1 request:{0}").arg(name), QString(),
            QStringLiteral("##server failed to handle %1 request,error: {0}").arg(name),
            QStringLiteral("errorMsg")};
}

} // namespace

WeakSounds::WeakSounds(QObject *parent)
    : SceneNode(parent), m_sounds(new WeakSoundModel(this)), m_progress(new ProgressModel(this)),
      m_avatar(new QXAIHuman(this)), m_load(new LoadState(this))
{
    setName(SceneName);
    setTitle(QStringLiteral("我的发音"));
    // "Mine" unless the opener sets another (home's card of the worst sound).
    setBackNodeName(QXConstants::QXMINE_SCENE_NAME);
    setViewUrl(QUrl(ViewPath));
    connect(&m_weakRequest, &QXHttpRequest::completed, this, &WeakSounds::onWeakSoundsCompleted);
    connect(&m_progressRequest, &QXHttpRequest::completed, this,
            &WeakSounds::onProgressCompleted);
    connect(&m_weakRequest, &QXHttpRequest::busyChanged, this, &WeakSounds::stateChanged);
    connect(&m_progressRequest, &QXHttpRequest::busyChanged, this, &WeakSounds::stateChanged);
    connect(m_load, &LoadState::retry_requested, this, &WeakSounds::reload);
    connect(m_load, &LoadState::changed, this, &WeakSounds::stateChanged);
    // Comes last so that the connections are in place before the first load can report anything.
    reload();
}

WeakSounds::~WeakSounds() = default;

// Stays false until both lists have arrived once, so a first load under way or failed is not taken
// for a learner without practice.
bool WeakSounds::isEmpty() const
{
    return isLoaded() && m_sounds->rowCount() == 0 && m_progress->rowCount() == 0;
}

// A request already out counts as started. If only the progress answer is back when reload is
// called, only the progress is asked for again.
bool WeakSounds::post(QXHttpRequest &request, const QString &path)
{
    if (request.isBusy()) {
        return true;
    }
    const QXClientConf *conf = QXClientConf::instance();
    const QString base = conf ? conf->QXLogicServerUrl() : QString();
    // The learner signed in now, read as the request is made.
    const QString userId = conf ? conf->QXUserId() : QString();
    return request.postJson(QUrl(base + path), QJsonObject{{QStringLiteral("userId"), userId}}) ==
           QXHttpRequest::Started;
}

QString WeakSounds::failureText() const
{
    return m_load->failureText();
}

void WeakSounds::reload()
{
    m_failed = false;
    m_load->begin();
    // If the first request cannot start, the second is not tried. If only the second cannot start,
    // the first runs on and its answer still fills the model, but m_failed keeps finishOne from
    // reporting success.
    if (!post(m_weakRequest, WeakSoundsPath) || !post(m_progressRequest, ProgressPath)) {
        qCCritical(lcMine) << "##An error occurred in the getWeakSounds HTTP request.";
        m_failed = true;
        m_load->failStart();
    }
    emit stateChanged();
}

// Both lists answered: the load succeeded unless one of them failed.
void WeakSounds::finishOne()
{
    // The first answer finds the other request still busy and changes nothing in m_load; the
    // second one settles it. A failure of the first is kept in m_failed, so a good second answer
    // cannot cover it up.
    if (!isLoading() && !m_failed) {
        m_load->succeed();
    }
    emit stateChanged();
}

// Each failure returns before the model is touched, so the rows of an earlier load remain.
void WeakSounds::onWeakSoundsCompleted(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcMine) << "##failed to get weakSounds";
        m_failed = true;
        m_load->failTransfer();
        return;
    }
    const QXReplyCheck::Result result = QXReplyCheck::check(
        body, wordingFor(QStringLiteral("getWeakSounds")), lcMine(), {}, {QStringLiteral("weakSounds")});
    if (!result.ok()) {
        m_failed = true;
        m_load->failReply(result);
        return;
    }
    const QJsonValue list = result.reply.value(QLatin1String("weakSounds"));
    if (!list.isArray()) {
        qCCritical(lcMine) << "##unexcepted response in getWeakSounds request: weakSounds is not a list";
        m_failed = true;
        // The reply passed its check, so there is no failed result to hand on; a default one takes
        // its place.
        m_load->failReply({});
        return;
    }
    m_sounds->setFromReply(list.toArray());
    // Set before finishOne, whose stateChanged makes the view read isLoaded and isEmpty again.
    m_weakLoaded = true;
    finishOne();
}

// Goes through the same stages as the weak sounds with its own model and flag, so the two answers
// may come in either order.
void WeakSounds::onProgressCompleted(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        qCCritical(lcMine) << "##failed to get progress";
        m_failed = true;
        m_load->failTransfer();
        return;
    }
    const QXReplyCheck::Result result = QXReplyCheck::check(
        body, wordingFor(QStringLiteral("getProgress")), lcMine(), {}, {QStringLiteral("days")});
    if (!result.ok()) {
        m_failed = true;
        m_load->failReply(result);
        return;
    }
    const QJsonValue days = result.reply.value(QLatin1String("days"));
    if (!days.isArray()) {
        qCCritical(lcMine) << "##unexcepted response in getProgress request: days is not a list";
        m_failed = true;
        m_load->failReply({});
        return;
    }
    m_progress->setFromReply(days.toArray());
    m_progressLoaded = true;
    finishOne();
}

void WeakSounds::releaseExample(int row)
{
    const WeakSoundModel::Sound *sound = m_sounds->at(row);
    // The example is optional in the reply, so a row may have nothing to speak.
    if (sound && !sound->example.isEmpty()) {
        m_avatar->QXSpeak(sound->example, ExampleSpeed);
    }
}

void WeakSounds::releaseDrill(int row)
{
    const WeakSoundModel::Sound *sound = m_sounds->at(row);
    appmain *main = mainWindow();
    if (!sound || !main) {
        return;
    }
    // Keeps an example word from running on into the practice.
    m_avatar->stopSpeak();
    // A drill is a read-after practice of its own scene; it comes back here.
    main->_on_start_practice_scene(sound->drillId, QStringLiteral("SENTENCE"));
}

void WeakSounds::onShown()
{
    // Back from a drill: its report changes the counts and today's score.
    if (m_shownOnce) {
        reload();
    }
    // The first showing only sets this flag, as the constructor has already started that load.
    m_shownOnce = true;
}

void WeakSounds::onHidden()
{
    m_avatar->stopSpeak();
}

// The requests and the speech are given up only once leave returns true; otherwise the screen
// carries on as it was.
void WeakSounds::releaseBack()
{
    if (leave()) {
        m_weakRequest.cancel();
        m_progressRequest.cancel();
        m_avatar->stopSpeak();
    }
}

bool WeakSounds::handleBack()
{
    releaseBack();
    return true;
}
