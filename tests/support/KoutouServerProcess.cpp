#include "KoutouServerProcess.h"

#include <QProcessEnvironment>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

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

bool KoutouServerProcess::start(int timeoutMs, const QStringList &extraArguments)
{
    if (!isAvailable()) {
        m_error = QStringLiteral("koutou-server is not built");
        return false;
    }
    // Port 0: the server binds a free port of its own and says which.
    QStringList arguments{QStringLiteral("--port"), QString::number(m_port),
                          QStringLiteral("--data"), m_dataDir.path()};
    arguments += extraArguments;
    m_output.clear();
    // Under AddressSanitizer the server unwinds its allocations the fast way
    // and leaves leak checking to the in-process server tests: the slow
    // unwinding of every allocation makes the voices and the language model
    // take minutes a reply.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains(QStringLiteral("ASAN_OPTIONS"))) {
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":fast_unwind_on_malloc=1:detect_leaks=0"));
    }
    m_process.setProcessEnvironment(environment);
    m_process.start(binaryPath(), arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    if (!waitUntilReady(timeoutMs)) {
        m_error = QStringLiteral("koutou-server did not say it was ready within %1 s: %2")
                      .arg(timeoutMs / 1000)
                      .arg(QString::fromUtf8(m_output.right(2000)));
        stop();
        return false;
    }
    return true;
}

bool KoutouServerProcess::waitUntilReady(int timeoutMs)
{
    static const QRegularExpression ready(QStringLiteral(R"(koutou-server ready on port (\d+)\n)"));
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const QRegularExpressionMatch match = ready.match(QString::fromUtf8(m_output));
        if (match.hasMatch()) {
            m_port = quint16(match.captured(1).toUInt());
            return m_port != 0;
        }
        const qint64 left = timeoutMs - timer.elapsed();
        if (m_process.state() != QProcess::Running) {
            m_output += m_process.readAll();
            return false;
        }
        if (left <= 0) {
            return false;
        }
        // The output arrives through readyRead, which this wait delivers.
        m_process.waitForReadyRead(int(qMin<qint64>(left, 1000)));
    }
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
