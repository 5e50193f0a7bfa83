#pragma once

#include "ActionPanelBase.h"

class AudioPanel;

Q_MOC_INCLUDE("AudioPanel.h")
// The read-after practice's action panel: its button row is the audio panel
// (play, record, play back). Record starts the recording panel under the
// voice id the screen set last ("QX001" until then); play back replays the
// last confirmed recording from its start. Play is the screen's to handle.
class ActionPanel : public ActionPanelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A practice screen creates its action panel")

    Q_PROPERTY(AudioPanel *audioPanel READ audioPanel CONSTANT)
    Q_PROPERTY(QString voiceId READ voiceId NOTIFY voiceIdChanged)

public:
    static inline const QString DefaultVoiceId = QStringLiteral("QX001");

    explicit ActionPanel(QObject *parent = nullptr, RecordPanel *recordPanel = nullptr);
    ~ActionPanel() override;

    AudioPanel *audioPanel() const { return m_audioPanel; }
    QString voiceId() const { return m_voiceId; }
    // The voice id of the next recording.
    Q_INVOKABLE void updateVoiceId(const QString &voiceId);
    // The panel's screen leaves the screen tree (is hidden): the echo stops.
    void leaveScreen();

signals:
    void voiceIdChanged();

private:
    AudioPanel *m_audioPanel;
    QString m_voiceId = DefaultVoiceId;
};
