#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>

class QXHttpRequest;

// The "/logic/content/getSceneInfo" request of the practice screens: asks
// for a scene's lines and hands them on once the reply passes its checks.
// Failures are logged and raise nothing (the screen keeps waiting). Asking
// for a scene gives up a request still out for another, and a reply for any
// scene but the one asked for last is dropped.
class QXSceneInfoRequest : public QObject
{
    Q_OBJECT

public:
    explicit QXSceneInfoRequest(QObject *parent = nullptr);

    // 0 when the request started; otherwise logs and returns the error code.
    int request(const QString &serverUrl, const QString &userId, const QString &sceneId);
    bool isBusy() const;

signals:
    // The reply's "scId", "type" and "contentItems".
    void scene_info_loaded(const QString &sceneId, const QString &sceneType,
                           const QJsonArray &lines);

private:
    void onCompleted(int transferResult, int httpStatus, const QByteArray &body);

    QXHttpRequest *m_request;
    QString m_askedSceneId;
};
