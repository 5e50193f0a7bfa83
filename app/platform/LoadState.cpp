/*
 * Every outcome of a request ends in set(), so the loading flag and the failure text change
 * together and views hear one changed() per real change. pressRetry() only raises a signal; the
 * state stays as it is until begin() is called again.
 */
#include "LoadState.h"

#include "QXHttpRequest.h"

LoadState::LoadState(QObject *parent) : QObject(parent) {}

void LoadState::set(bool loading, const QString &failureText)
{
    if (m_loading == loading && m_failureText == failureText) {
        return;
    }
    m_loading = loading;
    m_failureText = failureText;
    emit changed();
}

void LoadState::begin()
{
    set(true, QString());
}

void LoadState::succeed()
{
    set(false, QString());
}

void LoadState::failTransfer(int transferResult)
{
    set(false,
        transferResult == QXHttpRequest::TransferTooLarge ? BrokenReplyText : NetworkFailedText);
}

void LoadState::failServer(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    set(false, trimmed.isEmpty() ? ServerBusyText : trimmed);
}

void LoadState::failReply(const QXReplyCheck::Result &result)
{
    if (result.outcome == QXReplyCheck::Outcome::ServerFailed) {
        // The server's own words, never the raw reply.
        QString reason = result.reply.value(QLatin1String("errorMsg")).toString();
        // Both spellings of the key are tried; when neither holds text, failServer() puts the busy
        // text in its place.
        if (reason.isEmpty()) {
            reason = result.reply.value(QLatin1String("ErrorMsg")).toString();
        }
        failServer(reason);
    } else {
        set(false, BrokenReplyText);
    }
}

void LoadState::failStart()
{
    set(false, NetworkFailedText);
}

void LoadState::pressRetry()
{
    if (m_loading) {
        return;
    }
    emit retry_requested();
}
