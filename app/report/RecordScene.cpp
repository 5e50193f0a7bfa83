/*
 * Shows a practice report stored on the server and plays its recordings on demand. updateContent
 * checks the record and hands it to the head and the rows; a row's play request comes back to
 * playRow, which takes the samples from the cache or posts a request whose reply arrives in
 * onAudioReply. Both ways end in playBytes. Recordings and the teacher's voice use separate
 * players, so the signals between them are what keeps them apart.
 */
#include "RecordScene.h"

#include "AudioClip.h"
#include "LoadState.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"
#include "QXHttpRequest.h"
#include "QXLogging.h"
#include "RecordContentItems.h"
#include "RecordHead.h"
#include "ReplyNumber.h"
#include "StoredAudioReply.h"
#include "WordTipPanel.h"
#include "appmain.h"

#include <QJsonArray>
#include <QPointer>

RecordScene::RecordScene(QObject *parent)
    : SceneNode(parent), m_head(new RecordHead(this)), m_items(new RecordContentItems(this)),
      m_player(new QXAudioPlayer(this)), m_audioRequest(new QXHttpRequest(this))
{
    setName(SceneName);
    setTitle(QStringLiteral("练习记录"));
    setViewUrl(QUrl(ViewPath));
    // The server address is read once, here; without a configuration it stays empty.
    if (QXClientConf *conf = QXClientConf::instance()) {
        m_serverUrl = conf->QXLogicServerUrl();
    }
    connect(m_items, &RecordContentItems::user_item_play, this, &RecordScene::playRow);
    connect(m_items, &RecordContentItems::teacher_word_started, m_player, &QXAudioPlayer::stop);
    connect(m_audioRequest, &QXHttpRequest::completed, this, &RecordScene::onAudioReply);
}

RecordScene::~RecordScene() = default;

bool RecordScene::updateContent(const QJsonValue &practiceInfo)
{
    if (!practiceInfo.isObject()) {
        return false;
    }
    // A missing reportInfo turns into an empty object, so it is caught by the checks below.
    const QJsonObject record = practiceInfo.toObject();
    const QJsonObject report = record.value(QLatin1String("reportInfo")).toObject();
    const auto total = ReplyNumber::readScore(report.value(QLatin1String("totalScore")));
    const auto pron = ReplyNumber::readScore(report.value(QLatin1String("pronScore")));
    const auto flu = ReplyNumber::readScore(report.value(QLatin1String("fluScore")));
    const QJsonValue sentences = report.value(QLatin1String("sentInfo"));
    // Scores that are no numbers would show as a false "0 分".
    if (!total || !pron || !flu || !sentences.isArray()) {
        return false;
    }
    // All checks come before this first change, so a refused record leaves the earlier head, rows
    // and scene ids untouched.
    m_head->updateScores(*total, *pron, *flu);
    m_items->updateContent(sentences.toArray());
    m_sceneId = record.value(QLatin1String("scId")).toString();
    m_sceneType = record.value(QLatin1String("scType")).toString();
    return true;
}

void RecordScene::playRow(const QString &voiceId)
{
    // The cache lives as long as this screen, so playing a row again needs no request.
    const auto cached = m_cache.constFind(voiceId);
    if (cached != m_cache.constEnd()) {
        playBytes(*cached);
        return;
    }
    // The user id is read now: the viewer lives only while that learner is signed in.
    const QString userId =
        QXClientConf::instance() ? QXClientConf::instance()->QXUserId() : QString();
    const int started = m_audioRequest->postJson(
        QUrl(m_serverUrl + QStringLiteral("/logic/content/getAudioData")),
        QJsonObject{{QStringLiteral("userId"), userId}, {QStringLiteral("voiceId"), voiceId}});
    if (started != 0) {
        qCCritical(lcReport, "An error occurred in the getAudioData HTTP request.");
        qCCritical(lcReport, "##resourceId audio is missing");
    }
}

void RecordScene::onAudioReply(int transferResult, int, const QByteArray &body)
{
    if (transferResult != QXHttpRequest::TransferOk) {
        // The press is not lost without a word.
        if (appmain *main = mainWindow()) {
            main->displayError(LoadState::NetworkFailedText);
        }
        return;
    }
    // A body that cannot be read plays nothing and caches nothing, so the next press asks the
    // server again.
    const std::optional<StoredAudio> recording = StoredAudioReply::read(body, lcReport());
    if (!recording) {
        return;
    }
    playBytes(recording->samples);
    // The key is the voice id named in the reply, not the one last pressed, so samples stay with
    // the recording they belong to.
    m_cache.insert(recording->voiceId, recording->samples);
}

void RecordScene::playBytes(const QByteArray &samples)
{
    // Tested before the player is touched: an empty recording leaves one that is already playing
    // alone.
    if (samples.isEmpty()) {
        qCCritical(lcReport, "##audio data is empty.");
        return;
    }
    if (m_player->isPlaying()) {
        m_player->stop();
    }
    m_player->play(AudioClip::pcm16(samples, 16000, false));
}

void RecordScene::releaseRepractice()
{
    // The practice returns to the screen the viewer came from.
    appmain *main = mainWindow();
    // The practice starts only if leave() succeeds. The scene ids are read after it, so this
    // object must outlive that call.
    if (main && leave()) {
        main->_on_start_practice_scene(m_sceneId, m_sceneType);
    }
}

void RecordScene::releaseBack()
{
    leave();
}

bool RecordScene::handleBack()
{
    releaseBack();
    return true;
}

void RecordScene::onHidden()
{
    // This player carries only the learner's recordings; the teacher's voice is silenced through
    // the panel, whose openChanged makes the row list stop it.
    m_player->stop();
    m_items->wordTip()->close();
}
