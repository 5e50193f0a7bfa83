#pragma once

#include "SceneNode.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>

class QXAudioPlayer;
class QXHttpRequest;
class RecordContentItems;
class RecordHead;

Q_MOC_INCLUDE("RecordContentItems.h")
Q_MOC_INCLUDE("RecordHead.h")

// The viewer of a stored practice report: the same head and rows as the
// report screen; a row's recording is fetched from the server the first
// time it is played and kept. "Practise again" starts the same scene.
class RecordScene : public SceneNode
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the practice history")
    Q_PROPERTY(RecordHead *head READ head CONSTANT)
    Q_PROPERTY(RecordContentItems *items READ items CONSTANT)

public:
    static inline const QString SceneName = QStringLiteral("RecordScene");
    static inline const QString ViewPath = QStringLiteral("qrc:/Koutou/report/RecordSceneView.qml");

    explicit RecordScene(QObject *parent = nullptr);
    ~RecordScene() override;

    // The stored practice record ("scId", "scType", "reportInfo"). False,
    // and nothing shown, when it is no object or its scores are no numbers.
    Q_INVOKABLE bool updateContent(const QJsonValue &practiceInfo);

    Q_INVOKABLE void releaseRepractice();
    Q_INVOKABLE void releaseBack();
    bool handleBack() override;

    RecordHead *head() const { return m_head; }
    RecordContentItems *items() const { return m_items; }
    QXAudioPlayer *player() const { return m_player; }
    QString sceneId() const { return m_sceneId; }
    QString sceneType() const { return m_sceneType; }
    bool hasCached(const QString &voiceId) const { return m_cache.contains(voiceId); }

    // Plays a row's recording: from the cache, or fetched first.
    void playRow(const QString &voiceId);

protected:
    void onHidden() override;

private:
    void onAudioReply(int transferResult, int httpStatus, const QByteArray &body);
    void playBytes(const QByteArray &samples);

    RecordHead *m_head;
    RecordContentItems *m_items;
    QXAudioPlayer *m_player;
    QXHttpRequest *m_audioRequest;
    QHash<QString, QByteArray> m_cache;
    QString m_sceneId;
    QString m_sceneType;
    QString m_serverUrl;
};
