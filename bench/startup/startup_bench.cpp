// Cold start to the first frame, measured from outside: the time from
// starting the program to the moment it reports its first frame (the line
// "first frame after"), for koutou and for a minimal Qt Quick window built
// the same way, and their ratio.
//
//   startup_bench [--runs N]      (offscreen unless QT_QPA_PLATFORM is set)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

// Milliseconds from start to the first-frame line, or -1.
double timeToFirstFrame(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    }
    environment.insert(QStringLiteral("KOUTOU_SETTINGS"), QStringLiteral("/dev/null"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);

    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        return -1;
    }
    QByteArray output;
    double elapsed = -1;
    while (clock.elapsed() < 30000 && process.state() == QProcess::Running) {
        if (!process.waitForReadyRead(100)) {
            continue;
        }
        output += process.readAll();
        if (output.contains("first frame after")) {
            elapsed = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    process.kill();
    process.waitForFinished(5000);
    return elapsed;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 1;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--runs"));
    if (at > 0 && at + 1 < args.size()) {
        runs = std::max(1, args.at(at + 1).toInt());
    }

    // The app as a learner starts it: signed in, the logic server out of reach
    // (the reply does not delay the first frame).
    const QStringList koutouArguments{QStringLiteral("--user"), QStringLiteral("13800138000"),
                                      QStringLiteral("--server"),
                                      QStringLiteral("http://127.0.0.1:9")};
    QList<double> koutou;
    QList<double> minimal;
    for (int i = 0; i < runs; ++i) {
        koutou.append(timeToFirstFrame(QStringLiteral(KOUTOU_BINARY), koutouArguments));
        minimal.append(timeToFirstFrame(QStringLiteral(MINIMAL_BINARY), {}));
    }
    const double k = median(koutou);
    const double m = median(minimal);
    std::printf(
        "first frame, median of %d run(s): koutou %.1f ms, minimal Qt Quick window %.1f ms, "
        "ratio %.2f\n",
        runs, k, m, m > 0 ? k / m : 0.0);
    return k > 0 && m > 0 ? 0 : 1;
}
