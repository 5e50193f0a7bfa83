#pragma once

#include <QObject>
#include <QQmlEngine>

// The three-button row of the read-after practice: play the sentence, record
// it, and play back one's own recording. Each button acts on release. While
// the teacher is about to speak or a recording is being scored, the play or
// the record button gives way to its waiting panel.
class AudioPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its action panel")

    Q_PROPERTY(bool playWaiting READ isPlayWaiting NOTIFY playWaitingChanged)
    Q_PROPERTY(bool recordWaiting READ isRecordWaiting NOTIFY recordWaitingChanged)
    // The animation the wait panels run.
    Q_PROPERTY(QString waitAnimation READ waitAnimation CONSTANT)

public:
    explicit AudioPanel(QObject *parent = nullptr);

    bool isPlayWaiting() const { return m_playWaiting; }
    bool isRecordWaiting() const { return m_recordWaiting; }
    QString waitAnimation() const { return QStringLiteral("waiting"); }

    // Shows the play wait panel (its animation running) in place of the play
    // button and its label; hidePlayWait() undoes it.
    Q_INVOKABLE void displayPlayWait();
    Q_INVOKABLE void hidePlayWait();
    // The same for the record button, its label and the record wait panel.
    Q_INVOKABLE void displayRecordWait();
    Q_INVOKABLE void hideRecordWait();

    // Button releases: play shows the play wait state, then asks to play.
    Q_INVOKABLE void playReleased();
    Q_INVOKABLE void recordReleased();
    Q_INVOKABLE void echoReleased();

signals:
    void playWaitingChanged();
    void recordWaitingChanged();
    void qxaudio_panel_play();
    void qxaudio_panel_record();
    void qxaudio_panel_echo();

private:
    bool m_playWaiting = false;
    bool m_recordWaiting = false;
};
