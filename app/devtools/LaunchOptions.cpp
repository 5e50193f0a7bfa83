/*
 * Turns the command line into a LaunchOptions value. parse() runs one lookup per option that takes
 * a value and tests the plain switches by presence. An option that is absent or malformed leaves
 * its default in place, so callers get a usable result for each command line.
 */
#include "LaunchOptions.h"

LaunchOptions LaunchOptions::parse(const QStringList &arguments)
{
    LaunchOptions options;
    // "--name value" or "--name=value".
    const auto value = [&arguments](const QString &name, QString *out) {
        const QString flag = QLatin1String("--") + name;
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString &argument = arguments.at(i);
            // The equals sign belongs to the test: without it --screen would also match
            // --screenshot=FILE.
            if (argument.startsWith(flag + QLatin1Char('='))) {
                *out = argument.mid(flag.size() + 1);
                return true;
            }
            // A flag that stands last has no value and counts as absent.
            if (argument == flag && i + 1 < arguments.size()) {
                *out = arguments.at(i + 1);
                return true;
            }
        }
        return false;
    };
    value(QStringLiteral("screenshot"), &options.screenshotFile);
    value(QStringLiteral("screen"), &options.screenName);
    QString settle;
    if (value(QStringLiteral("settle"), &settle)) {
        bool ok = false;
        const int ms = settle.toInt(&ok);
        // Text such as "abc" or a negative number keeps the default, while 0 is accepted.
        if (ok && ms >= 0) {
            options.settleMs = ms;
        }
    }
    QString size;
    if (value(QStringLiteral("size"), &size)) {
        const QStringList parts = size.split(QLatin1Char('x'));
        // "800x600" gives two parts; "800" or "800x" gives a 0 and leaves the size empty.
        const int width = parts.size() == 2 ? parts.at(0).toInt() : 0;
        const int height = parts.size() == 2 ? parts.at(1).toInt() : 0;
        if (width > 0 && height > 0) {
            options.windowSize = QSize(width, height);
        }
    }
    options.selfTest = arguments.contains(QStringLiteral("--self-test"));
    value(QStringLiteral("practice"), &options.practiceSceneId);
    value(QStringLiteral("report"), &options.reportId);
    options.freeTalk = arguments.contains(QStringLiteral("--free-talk"));
    return options;
}
