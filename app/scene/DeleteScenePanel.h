#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

class QXClientConf;
class QXHttpRequest;

// The scene library's delete confirmation popup (deleteScenePanel): opened
// for one of the learner's own scenes; confirming asks the server to delete
// it. Once the server answered, the library discards the card and the popup
// closes; a failed transfer only closes it.
class DeleteScenePanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the scene library")
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    explicit DeleteScenePanel(QObject *parent = nullptr);

    void setUser(const QString &userId, const QString &serverUrl);
    // The user and server are read from it when the request is built.
    void setConf(QXClientConf *conf) { m_conf = conf; }

    // Opens the popup, centred on the screen, for that scene.
    Q_INVOKABLE void deleteScene(const QString &scId);
    Q_INVOKABLE void releaseCancel();
    Q_INVOKABLE void releaseConfirm();

    bool isVisible() const { return m_visible; }
    bool isBusy() const;
    QString sceneId() const { return m_scId; }

signals:
    void visibleChanged();
    void busyChanged();
    // The server answered a deletion; deleted says whether it reported success.
    void scene_deleted(const QString &scId, bool deleted);

private:
    void onReply(int transferResult, int httpStatus, const QByteArray &body);
    void setVisible(bool visible);

    QXHttpRequest *m_request;
    QXClientConf *m_conf = nullptr;
    QString m_userId;
    QString m_serverUrl;
    QString m_scId;
    QString m_requestScId;
    bool m_visible = false;
};
