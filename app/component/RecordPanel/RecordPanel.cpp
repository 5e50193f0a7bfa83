/*
 * Keeps the recording state that both forms share and raises its events, leaving the capture
 * itself to virtual hooks. startRecord() calls beginCapture(); confirm() sets m_finishing and
 * calls finishCapture(), and the form answers through handOnClip(), now or later. cancel() and
 * abandonRecording() end the recording through abortCapture() instead.
 */
#include "RecordPanel.h"

#include "AppPluginRegistry.h"
#include "DesktopRecordPanel.h"
#include "PhoneRecordPanel.h"
#include "QXLogging.h"
#include "WaveformModel.h"

RecordPanel::RecordPanel(WaveformModel *waveform, QObject *parent)
    : QObject(parent), m_waveform(waveform)
{
    // The derived form passes in a model without a parent; from here the panel owns it.
    m_waveform->setParent(this);
}

RecordPanel::~RecordPanel() = default;

RecordPanel *RecordPanel::create(QObject *parent)
{
    if (AppPlugin *host = AppPluginRegistry::lookup()) {
        return new PhoneRecordPanel(host, parent);
    }
    return new DesktopRecordPanel(nullptr, parent);
}

void RecordPanel::setVisible(bool visible)
{
    if (m_visible == visible) {
        return;
    }
    m_visible = visible;
    visibilityChanged();
    emit visibleChanged();
}

void RecordPanel::setRecording(bool recording)
{
    if (m_recording == recording) {
        return;
    }
    m_recording = recording;
    emit recordingChanged();
}

void RecordPanel::startRecord(const QString &voiceId)
{
    // The dropped recording ends without qxrecord_cancel; listeners see only recordingChanged and
    // then the new start.
    if (m_recording) {
        abortCapture();
        m_finishing = false;
        setRecording(false);
    }
    if (m_voiceId != voiceId) {
        m_voiceId = voiceId;
        emit voiceIdChanged();
    }
    if (!beginCapture()) {
        return;
    }
    setRecording(true);
    emit qxrecord_start(voiceId);
}

void RecordPanel::cancel()
{
    if (!m_recording) {
        return;
    }
    abortCapture();
    m_finishing = false;
    setRecording(false);
    emit qxrecord_cancel(m_voiceId);
}

void RecordPanel::confirm()
{
    if (!m_recording || m_finishing) {
        return;
    }
    m_finishing = true;
    finishCapture();
}

void RecordPanel::handOnClip(const std::optional<AudioClip> &clip)
{
    // A clip counts only while a confirm is open, so one that comes after a cancel is ignored.
    if (!m_recording || !m_finishing) {
        return;
    }
    // Both states are reset before the signals, so a slot that starts a new recording finds the
    // panel idle.
    m_finishing = false;
    setRecording(false);
    if (!clip || clip->isEmpty()) {
        qCWarning(lcRecord) << "recording" << m_voiceId << "holds no audio; nothing to hand on";
        emit record_unavailable(NothingRecordedText);
        emit qxrecord_cancel(m_voiceId);
        return;
    }
    emit qxrecord_stop(m_voiceId, *clip);
}

void RecordPanel::abandonRecording(const QString &message)
{
    if (!m_recording) {
        return;
    }
    abortCapture();
    m_finishing = false;
    setRecording(false);
    emit record_unavailable(message);
    emit qxrecord_cancel(m_voiceId);
}
