#pragma once

#include "ServerChild.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// The real koutou-server with a fresh data folder, stopped when the object
// goes away. The server picks its own loopback port on the first start and
// says it on its output once it answers; a restart keeps that port.
class KoutouServerProcess
{
public:
    KoutouServerProcess();
    ~KoutouServerProcess();

    // Whether this build has the server (tests skip without it).
    static bool isAvailable();
    static QString binaryPath();

    // Starts the server and waits for its ready line; false (with the reason
    // in errorString()) when the process ends first or the line does not come
    // within timeoutMs (the seed import and the decoders' warm-up take a while
    // on a busy machine, hence the generous default).
    static constexpr int DefaultReadyTimeoutMs = 180000;
    bool start(int timeoutMs = DefaultReadyTimeoutMs, const QStringList &extraArguments = {});
    void stop();
    // Ends the process the hard way (kill -9), for restart tests.
    void kill();

    QUrl baseUrl() const;
    quint16 port() const { return m_port; }
    // The running server's process id, -1 when there is none.
    qint64 processId() const { return m_server ? qint64(m_server->pid()) : -1; }
    QString dataDirectory() const { return m_dataDir.path(); }
    QString errorString() const { return m_error; }
    QByteArray output() const;

private:
    std::unique_ptr<koutou::test::ServerChild> m_server;
    QTemporaryDir m_dataDir;
    quint16 m_port = 0;
    QString m_error;
};
