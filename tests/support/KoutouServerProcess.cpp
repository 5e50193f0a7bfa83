/*
 * Wraps a ServerChild for tests that work with Qt types. The data folder and the port belong to
 * this object and not to the child, so a start() after stop() or kill() finds the same data at the
 * same address. baseUrl() names a usable port only once a start has succeeded.
 */
#include "KoutouServerProcess.h"

#include <QFileInfo>

#include <chrono>

KoutouServerProcess::KoutouServerProcess() = default;

KoutouServerProcess::~KoutouServerProcess()
{
    stop();
}

QString KoutouServerProcess::binaryPath()
{
    return QString::fromStdString(koutou::test::ServerChildOptions::defaultBinary());
}

bool KoutouServerProcess::isAvailable()
{
    const QString path = binaryPath();
    return !path.isEmpty() && QFileInfo(path).isExecutable();
}

bool KoutouServerProcess::start(int timeoutMs, const QStringList &extraArguments)
{
    if (!isAvailable()) {
        m_error = QStringLiteral("koutou-server is not built");
        return false;
    }
    // An earlier child must end first, since the new one is given the same port and data folder.
    stop();
    koutou::test::ServerChildOptions options;
    options.binary = binaryPath().toStdString();
    // Port 0 at first: the server binds a free port of its own and says which.
    options.port = m_port;
    options.dataDir = m_dataDir.path().toStdString();
    options.logLevel.clear();
    for (const QString &argument : extraArguments) {
        options.arguments.push_back(argument.toStdString());
    }
    options.readyWithin = std::chrono::milliseconds(timeoutMs);
    m_server = std::make_unique<koutou::test::ServerChild>(std::move(options));
    // The failed child is kept, so output() can still be asked what it printed.
    if (!m_server->ready()) {
        m_error = QString::fromStdString(m_server->error());
        return false;
    }
    // If the first start reports 41234, the next one passes 41234 in place of 0.
    m_port = quint16(m_server->port());
    return true;
}

void KoutouServerProcess::stop()
{
    if (m_server) {
        m_server->stop();
    }
}

void KoutouServerProcess::kill()
{
    if (m_server) {
        m_server->kill();
    }
}

QByteArray KoutouServerProcess::output() const
{
    return m_server ? QByteArray::fromStdString(m_server->output()) : QByteArray();
}

QUrl KoutouServerProcess::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}
