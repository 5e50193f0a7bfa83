#pragma once

#include "SceneNode.h"

#include <QJsonValue>
#include <QString>

class ActionPanel;
class QXAIProxy;
class RankPanel;
Q_MOC_INCLUDE("ActionPanel.h")
Q_MOC_INCLUDE("RankPanel.h")

// A developer screen for trying the recording path by hand: the read-after
// action panel over the form of recording panel this process uses, a
// sentence to read, scoring by the logic server, and the feedback with
// stars. Opened with "koutou --record-lab".
class RecordLab : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the developer option")

    Q_PROPERTY(ActionPanel *actionPanel READ actionPanel CONSTANT)
    Q_PROPERTY(RankPanel *rankPanel READ rankPanel CONSTANT)
    Q_PROPERTY(QString sentence READ sentence CONSTANT)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)

public:
    static inline const QString Name = QStringLiteral("RecordLab");
    static inline const QString ViewPath =
        QStringLiteral("qrc:/Koutou/devtools/RecordLabView.qml");
    static inline const QString DefaultSentence = QStringLiteral("Nice to meet you.");

    explicit RecordLab(QObject *parent = nullptr, ActionPanel *actionPanel = nullptr);
    ~RecordLab() override;

    ActionPanel *actionPanel() const { return m_actionPanel; }
    RankPanel *rankPanel() const { return m_rankPanel; }
    QString sentence() const { return DefaultSentence; }
    QString status() const { return m_status; }

signals:
    void statusChanged();

protected:
    void onHidden() override;

private:
    void nextVoiceId();
    void setStatus(const QString &status);
    void onRecordStop(const QString &voiceId, const QByteArray &recording);
    void onEvalResult(int retCode, const QJsonValue &evalResult, const QString &voiceId);

    ActionPanel *m_actionPanel;
    RankPanel *m_rankPanel;
    QXAIProxy *m_proxy;
    QString m_status;
    int m_attempt = 0;
};
