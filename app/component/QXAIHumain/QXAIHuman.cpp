/*
 * Turns a text into a speaking figure. QXSpeak() sends the text to the proxy, the reply enters
 * onSpeechArrived(), and playSpeech() starts the player, shows the lips and hands them the viseme
 * timeline. Meanwhile a repeating timer calls refreshFrames(), which moves the eyes, the emotion
 * and the breath by a running clock but leaves the lips to the player's position. The end of the
 * clip comes back through onSpeechFinished(), and showSpeaking() then decides between the lips and
 * the emotion layer.
 */
#include "QXAIHuman.h"

#include "QXAIProxy.h"
#include "QXAudioPlayer.h"
#include "QXAvatarArt.h"
#include "QXAvatarLayer.h"
#include "QXClientConf.h"
#include "QXLogging.h"
#include "QXSpriteLayer.h"
#include "QXVisemeLayer.h"

#include <QCryptographicHash>

#include <cmath>

namespace {
// The breath: a slow rise of the shoulders by a fraction of the height.
constexpr double BreathPeriodMs = 4200.0;
constexpr double BreathDepth = 0.006;
// Frames are looked at about every displayed frame.
constexpr int RefreshIntervalMs = 16;
} // namespace

QXAIHuman::QXAIHuman(QObject *parent)
    : QObject(parent), m_body(new QXAvatarLayer(this)), m_emotion(new QXSpriteLayer(this)),
      m_eyes(new QXSpriteLayer(this)), m_lips(new QXVisemeLayer(this)),
      m_player(new QXAudioPlayer(this)), m_proxy(new QXAIProxy(this))
{
    // These defaults stand when there is no configuration object, so the avatar can be built
    // without one.
    int frameRate = 20;
    QString visemeFolder = QString::fromLatin1(QXClientConf::DefaultVisemeResource);
    m_speakerId = QStringLiteral("1");
    if (const QXClientConf *conf = QXClientConf::instance()) {
        frameRate = conf->QXAIHumanFrameRate();
        visemeFolder = conf->QXVisemeResource();
        m_speakerId = conf->QXAIHuamenSpeakerId();
        m_screenScale = conf->QXScele();
    }

    const QXAvatarArt art = QXAvatarArt::load();
    m_size = art.size();
    m_body->setSource(art.bodyImage());
    m_body->setPosition(art.bodyPosition());
    m_eyes->setPosition(art.eyesPosition());
    m_eyes->setAnimations(art.eyesAnimations());
    m_eyes->setAnimation(QStringLiteral("blink"));
    m_emotion->setPosition(art.emotionPosition());
    m_emotion->setAnimations(art.emotionAnimations());
    m_emotion->setAnimation(QStringLiteral("0"));
    m_lips->setPosition(art.lipsPosition());
    m_lips->setFrameSet(QXVisemeFrameSet::fromFolder(visemeFolder));
    m_lips->setFrameRate(frameRate);
    // The lips ask for the time in milliseconds while the player counts microseconds: a position
    // of 1500000 becomes 1500.0.
    m_lips->setClock([this] { return double(m_player->positionUSecs()) / 1000.0; });
    m_lips->setVisible(false);
    connect(m_lips, &QXVisemeLayer::currentFrameIdChanged, this, &QXAIHuman::currentFrameIdChanged);

    // A line asked for while the previous one is being synthesised, or a
    // score while the previous recording is scored, waits for its channel.
    m_proxy->setKeepsRefusedRequests(true);
    connect(m_proxy, &QXAIProxy::tts_result_generated, this, &QXAIHuman::onSpeechArrived);
    connect(m_proxy, &QXAIProxy::eval_result_generated, this,
            &QXAIHuman::aihuman_eval_result_generated);
    connect(m_player, &QXAudioPlayer::finished, this, &QXAIHuman::onSpeechFinished);
    connect(m_player, &QXAudioPlayer::playingChanged, this, &QXAIHuman::speakingChanged);

    m_clock.start();
    m_frameTimer.setInterval(RefreshIntervalMs);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &QXAIHuman::refreshFrames);
    m_frameTimer.start();
    // Brings the layers to their first frames now instead of after the first timer tick.
    refreshFrames();
}

QXAIHuman::~QXAIHuman() = default;

QString QXAIHuman::voiceIdOf(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

void QXAIHuman::QXSpeak(const QString &text, double speed)
{
    m_proxy->doTTS(m_speakerId, text, voiceIdOf(text), speed);
}

void QXAIHuman::holdViseme(const QString &visemeId)
{
    if (m_heldViseme == visemeId) {
        return;
    }
    m_heldViseme = visemeId;
    m_lips->setHeldViseme(visemeId);
    // Passing false makes showSpeaking() look at the held viseme again. During speech the lips are
    // already visible, and onSpeechFinished() applies the new value when the clip ends.
    if (!isSpeaking()) {
        showSpeaking(false);
    }
}

void QXAIHuman::stopSpeak()
{
    m_player->stop();
    m_lips->stop();
    emit aihuman_speak_stop();
}

void QXAIHuman::repeat()
{
    if (!m_player->hasClip()) {
        // Nothing has arrived to say again: no start without an end to follow.
        return;
    }
    // An utterance still running is cut off first, so that voice and lips both start again from
    // the beginning.
    if (isSpeaking()) {
        m_player->stop();
        m_lips->stop();
    }
    // When the replay does not start, the layers are left as they are and no start is signalled.
    if (!m_player->replay()) {
        return;
    }
    // Speaking again shows the moving lips, as a first utterance does.
    showSpeaking(true);
    m_lips->rePlay();
    emit aihuman_speak_start();
}

bool QXAIHuman::isSpeaking() const
{
    return m_player->isPlaying();
}

void QXAIHuman::setPosition(const QPointF &position)
{
    m_body->shift(position);
    m_emotion->shift(position);
    m_eyes->shift(position);
    m_lips->shift(position);
}

int QXAIHuman::QXScore(const QByteArray &audioData, const QString &strRef, const QString &voiceId)
{
    return m_proxy->doEval(audioData, strRef, voiceId);
}

void QXAIHuman::dropRequests(bool keepSpeech, bool keepScoring)
{
    // The names listed here are the channels that survive. With both flags false the list is empty
    // and nothing is kept.
    QStringList kept;
    if (keepSpeech) {
        kept << QStringLiteral("tts");
    }
    if (keepScoring) {
        kept << QStringLiteral("eval");
    }
    m_proxy->dropAllBut(kept);
}

void QXAIHuman::playVisemeList(const QString &aniName, const QJsonValue &visemeList)
{
    m_lips->playVisemeList(aniName, visemeList);
}

void QXAIHuman::rePlay()
{
    m_lips->rePlay();
}

void QXAIHuman::setEmotion(const QString &emotionName)
{
    m_emotion->setEmotion(emotionName);
}

QString QXAIHuman::currentFrameId() const
{
    return m_lips->currentFrameId();
}

void QXAIHuman::setActive(bool active)
{
    // The timer's own state serves as the active flag, so there is no second one to keep in step.
    if (active == isActive()) {
        return;
    }
    if (active) {
        m_frameTimer.start();
        refreshFrames();
    } else {
        // Only the timer stops; m_clock runs on, so after a pause the breath continues at the
        // phase of the current time, not where it was left.
        m_frameTimer.stop();
    }
    emit activeChanged();
}

void QXAIHuman::refreshFrames()
{
    const qint64 nowMs = m_clock.elapsed();
    m_eyes->update(nowMs);
    m_emotion->update(nowMs);
    m_lips->update();
    // The cosine makes the scale leave and reach its ends softly. At 0 ms it is 1.0, at 2100 ms,
    // half a period, it is 1 + 0.006 * 0.5 * 2 = 1.006, and at 4200 ms it is 1.0 again.
    const double breath =
        1.0 + BreathDepth * 0.5 * (1.0 - std::cos(2.0 * M_PI * double(nowMs) / BreathPeriodMs));
    // The comparison is with the last published scale, so steps too small to signal add up until
    // they count.
    if (std::abs(breath - m_breathScale) > 1e-5) {
        m_breathScale = breath;
        emit breathScaleChanged();
    }
}

void QXAIHuman::onSpeechArrived(int retCode, const AudioClip &clip, const QJsonValue &visemeList,
                                const QString &voiceId)
{
    // A failed request is passed on without touching the player or the layers, so speech already
    // playing goes on.
    if (retCode != 0) {
        emit aihuman_speech_arrived(retCode, voiceId);
        return;
    }
    if (!playSpeech(clip, visemeList, voiceId)) {
        qCCritical(lcAvatar).noquote() << "##speech clip does not decode:" << voiceId;
        emit aihuman_speech_arrived(-1, voiceId);
        return;
    }
    emit aihuman_speech_arrived(0, voiceId);
}

bool QXAIHuman::playSpeech(const AudioClip &clip, const QJsonValue &visemeList,
                           const QString &voiceId)
{
    // The player is tried before anything else changes, because a failure must leave the layers
    // and the signals alone.
    if (!m_player->play(clip)) {
        // A clip that does not decode says nothing: no start, no end.
        return false;
    }
    showSpeaking(true);
    m_lips->playVisemeList(voiceId, visemeList);
    emit aihuman_speak_start();
    return true;
}

void QXAIHuman::onSpeechFinished()
{
    showSpeaking(false);
    m_lips->stop();
    emit aihuman_speak_end();
}

void QXAIHuman::showSpeaking(bool speaking)
{
    // A held sound shows the lips between utterances too.
    const bool lips = speaking || !m_heldViseme.isEmpty();
    // Exactly one of the two layers is visible. With a viseme held, the end of an utterance
    // therefore keeps the lips and the emotion stays hidden.
    m_emotion->setVisible(!lips);
    m_lips->setVisible(lips);
}
