/*
 * Holds the parts of a practice screen's action panel and switches between its modes. The record
 * panel's signals drive the switch: a start enters AUDIO_RECORD, while a cancel or a stop returns
 * to AUDIO_ACTION. A stop also stores the clip, which playEcho() replays later.
 */
#include "ActionPanelBase.h"

#include "QXAIRobot.h"
#include "QXAudioPlayer.h"
#include "QXProgressBar.h"
#include "RecordPanel.h"
#include "ResultPanel.h"

ActionPanelBase::ActionPanelBase(RecordPanel *recordPanel, QObject *parent)
    : QObject(parent), m_recordPanel(recordPanel ? recordPanel : RecordPanel::create()),
      m_resultPanel(new ResultPanel(this)), m_progressBar(new QXProgressBar(this)),
      m_echoPlayer(new QXAudioPlayer(this)), m_robot(new QXAIRobot(this))
{
    // The robot sits at the panel's top right, beside the progress bar.
    m_robot->setPosition(RobotPosition);
    connect(m_echoPlayer, &QXAudioPlayer::playingChanged, this,
            &ActionPanelBase::echoPlayingChanged);
    // The panel may have been passed in by the caller; from here on it belongs to this object and
    // is destroyed with it.
    m_recordPanel->setParent(this);
    m_recordPanel->setVisible(false);
    connect(m_recordPanel, &RecordPanel::qxrecord_start, this, [this] { setMode(AUDIO_RECORD); });
    connect(m_recordPanel, &RecordPanel::qxrecord_cancel, this, [this] { setMode(AUDIO_ACTION); });
    connect(m_recordPanel, &RecordPanel::qxrecord_stop, this,
            [this](const QString &voiceId, const AudioClip &clip) {
                // Stored before the mode changes and the signal goes out, so a receiver of either
                // can already replay the new recording.
                recordingConfirmed(clip);
                setMode(AUDIO_ACTION);
                emit actionpanel_record_stop(voiceId, clip.data);
            });
    connect(m_recordPanel, &RecordPanel::record_unavailable, this,
            &ActionPanelBase::record_unavailable);
}

ActionPanelBase::~ActionPanelBase() = default;

void ActionPanelBase::setMode(Mode mode)
{
    switch (mode) {
    case AUDIO_ACTION:
        m_buttonRowVisible = true;
        m_recordPanelVisible = false;
        m_resultPanel->hide();
        break;
    case AUDIO_RECORD:
        m_buttonRowVisible = false;
        m_recordPanelVisible = true;
        m_resultPanel->hide();
        break;
    // Leaves the button row and the record panel as the previous mode set them, and does not show
    // the result panel from here.
    case AUDIO_RESULT:
        break;
    }
    m_recordPanel->setVisible(m_recordPanelVisible);
    // Visibility is applied even when the mode stays the same, but modeChanged is emitted only for
    // a real change and after m_mode holds the new value.
    const bool changed = m_mode != mode;
    m_mode = mode;
    if (changed) {
        emit modeChanged();
    }
}

void ActionPanelBase::recordingConfirmed(const AudioClip &clip)
{
    m_lastRecording = clip;
    emit lastRecordingChanged();
}

bool ActionPanelBase::isEchoPlaying() const
{
    return m_echoPlayer->isPlaying();
}

void ActionPanelBase::playEcho()
{
    if (m_lastRecording.isEmpty()) {
        return;
    }
    m_echoPlayer->play(m_lastRecording);
}

void ActionPanelBase::stopEcho()
{
    m_echoPlayer->stop();
}

void ActionPanelBase::stopAudio()
{
    // Silences the echo and the robot only; a running recording goes on until cancelRecord() or
    // the record panel ends it.
    stopEcho();
    m_robot->stopSpeak();
}

void ActionPanelBase::displayScore(double score)
{
    m_resultPanel->displayScore(score);
}

void ActionPanelBase::cancelRecord()
{
    m_recordPanel->cancel();
}
