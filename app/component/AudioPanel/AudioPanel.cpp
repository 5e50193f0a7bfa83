/*
 * Holds two independent waiting flags and turns button releases into signals. A repeated display
 * or hide call changes nothing and emits nothing.
 */
#include "AudioPanel.h"

AudioPanel::AudioPanel(QObject *parent) : QObject(parent) {}

void AudioPanel::displayPlayWait()
{
    if (m_playWaiting) {
        return;
    }
    m_playWaiting = true;
    emit playWaitingChanged();
}

void AudioPanel::hidePlayWait()
{
    if (!m_playWaiting) {
        return;
    }
    m_playWaiting = false;
    emit playWaitingChanged();
}

void AudioPanel::displayRecordWait()
{
    if (m_recordWaiting) {
        return;
    }
    m_recordWaiting = true;
    emit recordWaitingChanged();
}

void AudioPanel::hideRecordWait()
{
    if (!m_recordWaiting) {
        return;
    }
    m_recordWaiting = false;
    emit recordWaitingChanged();
}

void AudioPanel::playReleased()
{
    // The flag is set before the signal, so a handler that calls hidePlayWait() at once still has
    // the last word.
    displayPlayWait();
    emit qxaudio_panel_play();
}

void AudioPanel::recordReleased()
{
    emit qxaudio_panel_record();
}

void AudioPanel::echoReleased()
{
    emit qxaudio_panel_echo();
}
