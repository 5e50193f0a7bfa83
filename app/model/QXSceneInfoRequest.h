#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>

class QXHttpRequest;

// The "/logic/content/getSceneInfo" request of the practice screens: asks
// for a scene's lines and hands them on once the reply passes its checks.
// Failures are logged; a reply that is no scene (not JSON, no "sceneInfo"
// object, no list of "contentItems") also raises scene_info_malformed. Asking
// for a scene gives up a request still out for another; a reply naming
// another "scId" goes on under the reply's id.
class QXSceneInfoRequest : public QObject
{
    Q_OBJECT

public:
    explicit QXSceneInfoRequest(QObject *parent = nullptr);

    // 0 when the request started; otherwise logs and returns the error code.
    int request(const QString &serverUrl, const QString &userId, const QString &sceneId);
    bool isBusy() const;
    // Gives up a request still out: nothing is raised for it.
    void cancel();

    // What a practice screen shows when the reply is no scene.
    static inline const QString MalformedText = QStringLiteral("场景数据有误");

signals:
    // The reply's "scId", "type" and "contentItems".
    void scene_info_loaded(const QString &sceneId, const QString &sceneType,
                           const QJsonArray &lines);
    void scene_info_malformed();
    // No scene came: the transfer failed or the server said it failed; the
    // text says which, for the learner.
    void scene_info_failed(const QString &text);

private:
    void onCompleted(int transferResult, int httpStatus, const QByteArray &body);

    QXHttpRequest *m_request;
};
