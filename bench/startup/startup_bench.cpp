// Cold start to the first frame, measured from outside: the time from
// starting the program to the moment it reports its first frame (the line
// "first frame after"), for koutou and for a minimal Qt Quick window built
// the same way, and their ratio. koutou starts twice a round: signed in (it
// opens on the home screen with the teacher) and signed out (on the sign-in
// screen). The three are run in turn, round after round, so that a busy
// machine slows them alike; the ratio given is the median of each round's
// ratio. koutou's own times of its start's stages (after the application
// object, the fonts, the router with its first screens, the views) show
// where the time goes. koutou talks to the real koutou-server on loopback,
// started once for the run with its speech engines left unloaded, so that
// the signed-in start gets its user record as it would from the logic server
// (with an unreachable server the refused request would turn it to the
// sign-in screen before its first frame).
//
//   startup_bench [--runs N]      (N rounds, 21 unless given; offscreen
//                                  unless QT_QPA_PLATFORM is set)
#include "KoutouServerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

struct Run
{
    double firstFrameMs = -1;       // from outside, -1 when no first frame came
    QMap<QString, double> stagesMs; // as the program reports them
};

Run timeToFirstFrame(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    }
    environment.insert(QStringLiteral("KOUTOU_SETTINGS"), QStringLiteral("/dev/null"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("koutou.start.info=true"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);

    Run run;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        return run;
    }
    QByteArray output;
    while (clock.elapsed() < 30000 && process.state() == QProcess::Running) {
        if (!process.waitForReadyRead(100)) {
            continue;
        }
        output += process.readAll();
        if (output.contains("first frame after")) {
            run.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    process.kill();
    process.waitForFinished(5000);

    static const QRegularExpression stage(QStringLiteral("stage (\\w+) after ([0-9.]+) ms"));
    auto matches = stage.globalMatch(QString::fromUtf8(output));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        run.stagesMs.insert(match.captured(1), match.captured(2).toDouble());
    }
    return run;
}

// The CPU time a process has used, in clock ticks (Linux), -1 when unknown.
long long cpuTicks(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // The fields after the name in parentheses: utime and stime are the 12th
    // and 13th of them.
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// Waits until the process has used less than a twentieth of a core over
// half a second (its own start's work, such as voices and models loaded in
// the background, is over), at least minMs and at most maxMs; the ms waited.
qint64 waitUntilIdle(qint64 pid, int minMs, int maxMs)
{
    QElapsedTimer waited;
    waited.start();
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    long long before = cpuTicks(pid);
    while (waited.elapsed() < maxMs) {
        QThread::msleep(500);
        const long long now = cpuTicks(pid);
        if (now < 0 || before < 0) {
            break;
        }
        const bool idle = double(now - before) / double(ticksPerSecond) < 0.025;
        before = now;
        if (idle && waited.elapsed() >= minMs) {
            break;
        }
    }
    return waited.elapsed();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

struct Series
{
    QString name;
    QStringList arguments;
    QList<Run> runs;

    double medianFirstFrame() const
    {
        QList<double> values;
        for (const Run &run : runs) {
            values.append(run.firstFrameMs);
        }
        return median(values);
    }
    // The median of the rounds' ratios to the minimal window's runs.
    double medianRatio(const Series &minimal) const
    {
        QList<double> ratios;
        for (qsizetype i = 0; i < runs.size(); ++i) {
            if (runs.at(i).firstFrameMs > 0 && minimal.runs.at(i).firstFrameMs > 0) {
                ratios.append(runs.at(i).firstFrameMs / minimal.runs.at(i).firstFrameMs);
            }
        }
        return median(ratios);
    }
    QString stages() const
    {
        static const char *const order[] = {"application", "fonts", "router", "views"};
        QStringList parts;
        for (const char *name : order) {
            QList<double> values;
            for (const Run &run : runs) {
                if (run.stagesMs.contains(QLatin1String(name))) {
                    values.append(run.stagesMs.value(QLatin1String(name)));
                }
            }
            if (!values.isEmpty()) {
                parts.append(QStringLiteral("%1 %2")
                                 .arg(QLatin1String(name))
                                 .arg(median(values), 0, 'f', 1));
            }
        }
        return parts.join(QStringLiteral(", "));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 21;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--runs"));
    if (at > 0 && at + 1 < args.size()) {
        runs = std::max(1, args.at(at + 1).toInt());
    }

    // Its speech engines are left unloaded: koutou's start asks for no speech.
    KoutouServerProcess logicServer;
    if (!logicServer.start(KoutouServerProcess::DefaultReadyTimeoutMs,
                           {QStringLiteral("--engine"), QStringLiteral("speech.backend=sphinx"),
                            QStringLiteral("--engine"), QStringLiteral("speech.warmup=0")})) {
        std::fprintf(stderr, "koutou-server did not start: %s\n",
                     qPrintable(logicServer.errorString()));
        return 1;
    }
    const QString server = logicServer.baseUrl().toString();
    // The server's own start (the seed's import, its engines' set-up, the
    // voices and the language model loaded in the background) goes on after
    // it answers; the rounds begin once it is idle.
    const qint64 idleAfter = waitUntilIdle(logicServer.processId(), 5000, 180000);
    std::printf("koutou-server idle %.1f s after it answered\n", double(idleAfter) / 1000.0);
    Series minimal{QStringLiteral("minimal Qt Quick window"), {}, {}};
    Series signedIn{QStringLiteral("koutou, signed in (home)"),
                    {QStringLiteral("--user"), QStringLiteral("13800138000"),
                     QStringLiteral("--server"), server},
                    {}};
    Series signedOut{
        QStringLiteral("koutou, signed out (sign-in)"), {QStringLiteral("--server"), server}, {}};
    for (int i = 0; i < runs; ++i) {
        minimal.runs.append(timeToFirstFrame(QStringLiteral(MINIMAL_BINARY), minimal.arguments));
        signedIn.runs.append(timeToFirstFrame(QStringLiteral(KOUTOU_BINARY), signedIn.arguments));
        signedOut.runs.append(timeToFirstFrame(QStringLiteral(KOUTOU_BINARY), signedOut.arguments));
        // Takes in the server's output, so that its pipe never fills.
        QCoreApplication::processEvents();
    }
    logicServer.stop();

    const double m = minimal.medianFirstFrame();
    std::printf("first frame, median of %d round(s): %s %.1f ms\n", runs, qPrintable(minimal.name),
                m);
    bool ok = m > 0;
    for (const Series *series : {&signedIn, &signedOut}) {
        const double k = series->medianFirstFrame();
        ok = ok && k > 0;
        std::printf("  %s %.1f ms, ratio %.2f (median of the rounds' ratios)\n"
                    "    its stages (median ms since start): %s\n",
                    qPrintable(series->name), k, series->medianRatio(minimal),
                    qPrintable(series->stages()));
    }
    return ok ? 0 : 1;
}
