#pragma once

#include "LoadState.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QXClientConf;
class QXHttpRequest;

// The scene-by-text request: the server writes a new dialog scene about a
// topic the learner typed. The user id, the level and the server URL are
// read from the client configuration when the request is built, so a new
// sign-in never sends for the previous learner.
//
// A screen that offers the text-topic popup owns one and shows the texts
// below: EmptyTextError when createSceneByText() returns -1, NotSentError for
// any other non-zero result, and the text failed() carries: NetworkFailedError
// when the transfer failed (no network, no server, past the time limit),
// ServerBusyError only when the server answered that it failed, and
// BrokenReplyError for an answer that is not the server's.
class SceneByTextRequest : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    static inline const QString Path = QStringLiteral("/logic/content/createSceneByText");
    static inline const QString EmptyTextError = QStringLiteral("描述文本为空");
    static inline const QString NotSentError = QStringLiteral("网络错误");
    // The words every screen uses for the same failures.
    static inline const QString ServerBusyError = LoadState::ServerBusyText;
    static inline const QString NetworkFailedError = LoadState::NetworkFailedText;
    static inline const QString BrokenReplyError = LoadState::BrokenReplyText;
    // New scenes are always practised as dialogs.
    static inline const QString SceneType = QStringLiteral("DIALOG");
    static constexpr int EmptyText = -1;

    // conf defaults to the process-wide configuration.
    explicit SceneByTextRequest(QXClientConf *conf = nullptr, QObject *parent = nullptr);
    ~SceneByTextRequest() override;

    // Sends the topic exactly as typed (not trimmed): 0 when sent, -1 for an
    // empty text (nothing sent), otherwise the request's error code. Each
    // failure is logged.
    int createSceneByText(const QString &text);
    bool isBusy() const;
    // A screen that treats a refusal by the server ("retCode" not 0) as no
    // failure at all: refused() then comes in place of failed(), unlogged.
    void setRefusalQuiet(bool quiet) { m_refusalQuiet = quiet; }

signals:
    // The new scene's id.
    void succeeded(const QString &sceneId);
    // The transfer failed or the reply was not a usable success (logged);
    // message is what the learner is told.
    void failed(const QString &message);
    // The server refused the topic, with setRefusalQuiet(true).
    void refused();
    void busyChanged();

private:
    void onCompleted(int transferResult, int httpStatus, const QByteArray &body);

    QPointer<QXClientConf> m_conf;
    QXHttpRequest *m_request;
    bool m_refusalQuiet = false;
};
