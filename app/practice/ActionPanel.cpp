/*
 * Connects the audio panel's signals to the base panel: record starts the record panel, and echo
 * replays the last recording. m_voiceId is read when the record signal arrives, so updateVoiceId()
 * has no effect on a recording already started.
 */
#include "ActionPanel.h"

#include "AudioPanel.h"
#include "RecordPanel.h"

ActionPanel::ActionPanel(QObject *parent, RecordPanel *recordPanel)
    : ActionPanelBase(recordPanel, parent), m_audioPanel(new AudioPanel(this))
{
    connect(m_audioPanel, &AudioPanel::qxaudio_panel_record, this,
            [this] { this->recordPanel()->startRecord(m_voiceId); });
    connect(m_audioPanel, &AudioPanel::qxaudio_panel_echo, this, &ActionPanel::playEcho);
}

ActionPanel::~ActionPanel()
{
    stopEcho();
}

void ActionPanel::leaveScreen()
{
    stopEcho();
}

void ActionPanel::updateVoiceId(const QString &voiceId)
{
    if (m_voiceId == voiceId) {
        return;
    }
    m_voiceId = voiceId;
    emit voiceIdChanged();
}
