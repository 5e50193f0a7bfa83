/*
 * Joins a request client and an audio player, both owned as children, into one speaking and
 * translating partner. A text to speak goes out through the proxy, its clip comes back to
 * onSpeechArrived and is handed to the player, whose own finished signal then ends the speech. A
 * start is announced only when the player accepted a clip. Translations return through
 * onTranslated as a result or a failure under their resource id.
 */
#include "QXAIRobot.h"

#include "QXAIHuman.h"
#include "QXAIProxy.h"
#include "QXAudioPlayer.h"
#include "QXClientConf.h"

QXAIRobot::QXAIRobot(QObject *parent)
    : QObject(parent), m_player(new QXAudioPlayer(this)), m_proxy(new QXAIProxy(this))
{
    m_speakerId = QStringLiteral("2");
    if (const QXClientConf *conf = QXClientConf::instance()) {
        m_speakerId = conf->QXAIRobotSpeakerId();
    }
    // A verdict asked for while a hint is being synthesised, or a
    // translation while another is out, waits for its channel.
    m_proxy->setKeepsRefusedRequests(true);
    connect(m_proxy, &QXAIProxy::tts_result_generated, this, &QXAIRobot::onSpeechArrived);
    connect(m_proxy, &QXAIProxy::mt_result_generated, this, &QXAIRobot::onTranslated);
    connect(m_player, &QXAudioPlayer::finished, this, &QXAIRobot::robot_speak_end);
    connect(m_player, &QXAudioPlayer::playingChanged, this, &QXAIRobot::speakingChanged);
    // m_size starts out invalid (-1 x -1), so this first call passes the equality test and sets
    // 214 x 214.
    QXResize(QSizeF(DesignSize, DesignSize));
}

QXAIRobot::~QXAIRobot() = default;

QUrl QXAIRobot::picture() const
{
    return QUrl(QStringLiteral("qrc:/Koutou/assets/avatar/robot.png"));
}

void QXAIRobot::QXSpeak(const QString &text)
{
    m_proxy->doTTS(m_speakerId, text, QXAIHuman::voiceIdOf(text));
}

int QXAIRobot::QXMT2CN(const QString &text, const QString &resourceId)
{
    return m_proxy->doMT(text, QStringLiteral("English"), QStringLiteral("Chinese"), resourceId);
}

void QXAIRobot::stopSpeak()
{
    m_player->stop();
    emit robot_speak_stop();
}

void QXAIRobot::repeat()
{
    // Nothing arrived yet: nothing to say again, and no start without an end.
    if (m_player->replay()) {
        emit robot_speak_start();
    }
}

void QXAIRobot::dropRequests()
{
    m_proxy->dropAll();
}

bool QXAIRobot::isSpeaking() const
{
    return m_player->isPlaying();
}

void QXAIRobot::QXResize(const QSizeF &newSize)
{
    if (m_size == newSize) {
        return;
    }
    m_size = newSize;
    emit sizeChanged();
}

void QXAIRobot::setPosition(const QPointF &newPosition)
{
    // The offsets add up: two calls with (10, 0) move the robot by 20. A zero offset changes
    // nothing and emits nothing.
    if (newPosition.isNull()) {
        return;
    }
    m_position += newPosition;
    emit positionChanged();
}

void QXAIRobot::press()
{
    emit robot_button_down();
}

void QXAIRobot::onSpeechArrived(int retCode, const AudioClip &clip, const QJsonValue &,
                                const QString &)
{
    if (retCode != 0) {
        return;
    }
    if (m_player->play(clip)) {
        emit robot_speak_start();
    }
}

void QXAIRobot::onTranslated(int retCode, const QString &mtText, const QString &resourceId)
{
    // A failure with an empty resource id stays silent, as no waiting party could be matched by
    // it.
    if (retCode == 0) {
        emit mt_result_generated(mtText, resourceId);
    } else if (!resourceId.isEmpty()) {
        emit mt_failed(resourceId);
    }
}
