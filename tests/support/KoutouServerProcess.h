#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

// The real koutou-server, started for one test on a free loopback port with
// a fresh data folder, and stopped when the object goes away.
class KoutouServerProcess
{
public:
    KoutouServerProcess();
    ~KoutouServerProcess();

    // Whether this build has the server (tests skip without it).
    static bool isAvailable();
    static QString binaryPath();

    // Starts the server and waits until it answers; false (with the reason in
    // errorString()) when it does not come up within timeoutMs.
    bool start(int timeoutMs = 30000, const QStringList &extraArguments = {});
    void stop();
    // Ends the process the hard way (kill -9), for restart tests.
    void kill();

    QUrl baseUrl() const;
    quint16 port() const { return m_port; }
    QString dataDirectory() const { return m_dataDir.path(); }
    QString errorString() const { return m_error; }
    QByteArray output() const { return m_output; }

private:
    static quint16 freePort();
    bool waitUntilAnswering(int timeoutMs);

    QProcess m_process;
    QTemporaryDir m_dataDir;
    quint16 m_port = 0;
    QString m_error;
    QByteArray m_output;
};
