/*
 * Runs one read-aloud exercise: setContent shows a sentence and has it spoken, the audio panel's
 * signals start playback, recording or echo, and a finished recording goes to the proxy for
 * scoring. The score arrives later through onEvaluation and is what getAnswerItem writes into the
 * item. The voice id ties these steps together: recordings and scores that carry another id are
 * ignored, so the item can change while work is still under way.
 */
#include "ReadAfterItem.h"

#include "AudioPanel.h"
#include "CourseText.h"
#include "QXAIProxy.h"
#include "QXAudioPlayer.h"
#include "RecordPanel.h"

ReadAfterItem::ReadAfterItem(QObject *parent, RecordPanel *recordPanel)
    : QObject(parent), m_audioPanel(new AudioPanel(this)),
      m_recordPanel(recordPanel ? recordPanel : RecordPanel::create()),
      m_echoPlayer(new QXAudioPlayer(this)), m_proxy(new QXAIProxy(this))
{
    // Reparenting makes this object the owner, also of a panel passed in by the caller.
    m_recordPanel->setParent(this);
    m_recordPanel->setVisible(false);
    connect(m_audioPanel, &AudioPanel::qxaudio_panel_play, this, [this] {
        // With no text nothing will be spoken, so no start of speech would end the play button's
        // waiting; it is ended here.
        if (m_referenceText.isEmpty()) {
            m_audioPanel->hidePlayWait();
            return;
        }
        emit qx_aihuman_speak(m_referenceText);
    });
    connect(m_audioPanel, &AudioPanel::qxaudio_panel_record, this, [this] {
        if (m_voiceId.isEmpty()) {
            return;
        }
        setRecordPanelVisible(true);
        m_recordPanel->startRecord(m_voiceId);
    });
    connect(m_audioPanel, &AudioPanel::qxaudio_panel_echo, this, [this] {
        if (m_lastRecording.isEmpty()) {
            return;
        }
        m_echoPlayer->stop();
        m_echoPlayer->play(m_lastRecording);
    });
    connect(m_recordPanel, &RecordPanel::qxrecord_start, this, &ReadAfterItem::onRecordStart);
    connect(m_recordPanel, &RecordPanel::qxrecord_cancel, this, &ReadAfterItem::onRecordCancel);
    connect(m_recordPanel, &RecordPanel::qxrecord_stop, this, &ReadAfterItem::onRecordStop);
    connect(m_recordPanel, &RecordPanel::record_unavailable, this, [this](const QString &message) {
        setRecordPanelVisible(false);
        emit record_unavailable(message);
    });
    connect(m_proxy, &QXAIProxy::eval_result_generated, this, &ReadAfterItem::onEvaluation);
}

ReadAfterItem::~ReadAfterItem() = default;

QPair<QString, QString> ReadAfterItem::splitSentence(const QString &text)
{
    // Example: "Good morning 早上好" stops at index 13 and gives "Good morning" and "早上好"; without
    // such a character the second part is empty.
    qsizetype at = 0;
    for (; at < text.size(); ++at) {
        const char16_t u = text.at(at).unicode();
        const bool chinese = (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
        if (chinese) {
            break;
        }
    }
    return {text.left(at).trimmed(), text.mid(at).trimmed()};
}

QString ReadAfterItem::filterText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        const bool digit = u >= '0' && u <= '9';
        // Example: "It's 5, ok?" becomes "It's 5 ok?": the comma is dropped, the apostrophe stays.
        if (letter || digit || u == '.' || u == '?' || u == '!' || u == '\'' || u == ' ') {
            kept.append(c);
        }
    }
    return kept;
}

void ReadAfterItem::setRecordPanelVisible(bool visible)
{
    // Runs before the early return, so the panel's own state is set even when the flag already
    // matches.
    m_recordPanel->setVisible(visible);
    if (m_recordPanelVisible == visible) {
        return;
    }
    m_recordPanelVisible = visible;
    emit recordPanelVisibleChanged();
}

void ReadAfterItem::stop()
{
    m_echoPlayer->stop();
    if (m_recordPanel->isRecording()) {
        m_recordPanel->cancel();
    }
    setRecordPanelVisible(false);
}

void ReadAfterItem::setContent(const QJsonObject &item)
{
    // A recording begun for the previous item is never scored for this one.
    stop();
    m_item = item;
    m_sentence = item.value(QLatin1String("text")).toString();
    m_referenceText = filterText(m_sentence);
    m_score = 0;
    m_scoring = false;
    m_lastRecording = AudioClip();
    // The id joins test id and sequence number: "T7" and 3 give "T73"; a sequence value that
    // yields no integer counts as 0.
    m_voiceId = item.value(QLatin1String("testId")).toString() +
                QString::number(CourseText::integer(item.value(QLatin1String("seq"))).value_or(0));
    emit contentChanged();
    emit scoreChanged();
    emit qx_aihuman_speak(m_referenceText);
}

QJsonObject ReadAfterItem::getAnswerItem()
{
    m_item.insert(QStringLiteral("result"), m_score);
    return m_item;
}

void ReadAfterItem::hideAudioPanelWaiting()
{
    m_audioPanel->hidePlayWait();
}

void ReadAfterItem::onRecordStart(const QString &)
{
    // Playback and the teacher's voice would otherwise sound into the new recording.
    m_echoPlayer->stop();
    emit qx_aihuman_stop_speak();
}

void ReadAfterItem::onRecordCancel(const QString &)
{
    setRecordPanelVisible(false);
}

void ReadAfterItem::onRecordStop(const QString &voiceId, const AudioClip &clip)
{
    setRecordPanelVisible(false);
    if (voiceId != m_voiceId) {
        return;
    }
    m_lastRecording = clip;
    // Scoring is marked as running only when doEval returns 0; otherwise the score stays as it
    // was.
    if (m_proxy->doEval(clip.data, m_referenceText, voiceId) == 0) {
        m_scoring = true;
        emit scoreChanged();
    }
}

void ReadAfterItem::onEvaluation(int retCode, const QJsonValue &evalResult, const QString &voiceId)
{
    // A late result for an earlier item never lands on the item now shown.
    if (voiceId != m_voiceId) {
        return;
    }
    m_scoring = false;
    if (retCode == 0 && evalResult.isObject()) {
        // Without a numeric "total" the previous score is kept; a failed evaluation keeps it too.
        m_score = evalResult.toObject().value(QLatin1String("total")).toDouble(m_score);
    }
    emit scoreChanged();
}
