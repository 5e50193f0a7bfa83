#pragma once

#include "ActionPanelBase.h"

// The dialog and free-talk practices' action panel: one record button, which
// the screen handles (it starts the recording panel under the voice id of the
// learner line it expects), and a waiting state while the server works.
class DialogSceneActionPanel : public ActionPanelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A practice screen creates its action panel")

    Q_PROPERTY(bool waiting READ isWaiting NOTIFY waitingChanged)
    Q_PROPERTY(QString waitAnimation READ waitAnimation CONSTANT)

public:
    explicit DialogSceneActionPanel(QObject *parent = nullptr, RecordPanel *recordPanel = nullptr);
    ~DialogSceneActionPanel() override;

    bool isWaiting() const { return m_waiting; }
    QString waitAnimation() const { return QStringLiteral("waiting"); }

    // Hides the record button and shows the waiting background and indicator
    // (running its animation); hideWait() undoes it.
    Q_INVOKABLE void displayWait();
    Q_INVOKABLE void hideWait();

    // The record button was released.
    Q_INVOKABLE void recordReleased();

signals:
    void waitingChanged();
    // The learner asks to record; the screen decides under which voice id.
    void record_button_clicked();

private:
    bool m_waiting = false;
};
