#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include "QXReplyCheck.h"

// Where a screen's load stands: on its way, done, or failed with a text for
// the learner. A failed transfer (no network, no server, past the time limit)
// reads "网络连接失败，请检查网络后重试"; an answer with an error code reads
// the server's own reason. The view shows the failure with a "重试" button,
// whose press raises retry_requested for the screen to load again; what the
// screen showed before stays.
class LoadState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a screen that loads")
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool failed READ isFailed NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)

public:
    static inline const QString NetworkFailedText =
        QStringLiteral("网络连接失败，请检查网络后重试");
    // An answer that is not the logic server's (not JSON, keys missing).
    static inline const QString BrokenReplyText = QStringLiteral("服务器异常，请稍后重试");
    // A server's error code without a reason.
    static inline const QString ServerBusyText = QStringLiteral("服务器繁忙，请稍后重试");

    explicit LoadState(QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isFailed() const { return !m_failureText.isEmpty(); }
    QString failureText() const { return m_failureText; }

    // A request went out: loading, no failure shown.
    void begin();
    // The reply was read.
    void succeed();
    // The transfer failed (transferResult of QXHttpRequest::completed): the
    // network's failure, or the server's when it sent more than a reply may
    // hold (QXHttpRequest::TransferTooLarge).
    void failTransfer(int transferResult = 0);
    // The server answered with an error code; an empty reason reads as busy.
    void failServer(const QString &reason);
    // A reply that did not pass its checks: the server's reason on an error
    // code, the broken-reply text otherwise.
    void failReply(const QXReplyCheck::Result &result);
    // The request could not even start (the screen logs why).
    void failStart();

    // The "重试" button.
    Q_INVOKABLE void pressRetry();

signals:
    void changed();
    void retry_requested();

private:
    void set(bool loading, const QString &failureText);

    bool m_loading = false;
    QString m_failureText;
};
