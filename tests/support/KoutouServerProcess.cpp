#include "KoutouServerProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

KoutouServerProcess::KoutouServerProcess()
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
}

KoutouServerProcess::~KoutouServerProcess()
{
    stop();
}

QString KoutouServerProcess::binaryPath()
{
    const QString fromEnvironment = qEnvironmentVariable("KOUTOU_SERVER_BINARY");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
#ifdef KOUTOU_SERVER_BINARY
    return QStringLiteral(KOUTOU_SERVER_BINARY);
#else
    return QString();
#endif
}

bool KoutouServerProcess::isAvailable()
{
    const QString path = binaryPath();
    return !path.isEmpty() && QFileInfo(path).isExecutable();
}

quint16 KoutouServerProcess::freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        return 0;
    }
    return probe.serverPort();
}

bool KoutouServerProcess::start(int timeoutMs, const QStringList &extraArguments)
{
    if (!isAvailable()) {
        m_error = QStringLiteral("koutou-server is not built");
        return false;
    }
    if (m_port == 0) {
        m_port = freePort();
    }
    QStringList arguments{QStringLiteral("--port"), QString::number(m_port),
                          QStringLiteral("--data"), m_dataDir.path()};
    arguments += extraArguments;
    m_output.clear();
    m_process.start(binaryPath(), arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    if (!waitUntilAnswering(timeoutMs)) {
        m_error = QStringLiteral("koutou-server did not answer on port %1: %2")
                      .arg(m_port)
                      .arg(QString::fromUtf8(m_output.right(2000)));
        stop();
        return false;
    }
    return true;
}

bool KoutouServerProcess::waitUntilAnswering(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (m_process.state() != QProcess::Running) {
            m_output += m_process.readAll();
            return false;
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(200)) {
            return true;
        }
        m_process.waitForReadyRead(50);
    }
    return false;
}

void KoutouServerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_output += m_process.readAll();
}

void KoutouServerProcess::kill()
{
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    m_process.kill();
    m_process.waitForFinished(5000);
}

QUrl KoutouServerProcess::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}
