/*
 * Holds the waiting flag of the record button and signals only real changes of it, so repeated
 * calls are harmless.
 */
#include "DialogSceneActionPanel.h"

DialogSceneActionPanel::DialogSceneActionPanel(QObject *parent, RecordPanel *recordPanel)
    : ActionPanelBase(recordPanel, parent)
{
}

DialogSceneActionPanel::~DialogSceneActionPanel() = default;

void DialogSceneActionPanel::displayWait()
{
    if (m_waiting) {
        return;
    }
    m_waiting = true;
    emit waitingChanged();
}

void DialogSceneActionPanel::hideWait()
{
    if (!m_waiting) {
        return;
    }
    m_waiting = false;
    emit waitingChanged();
}

void DialogSceneActionPanel::recordReleased()
{
    // A release while waiting is dropped, so hideWait() must run before recording is possible
    // again.
    if (m_waiting) {
        return;
    }
    emit record_button_clicked();
}
