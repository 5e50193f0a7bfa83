#include "LaunchOptions.h"

LaunchOptions LaunchOptions::parse(const QStringList &arguments)
{
    LaunchOptions options;
    // "--name value" or "--name=value".
    const auto value = [&arguments](const QString &name, QString *out) {
        const QString flag = QLatin1String("--") + name;
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString &argument = arguments.at(i);
            if (argument.startsWith(flag + QLatin1Char('='))) {
                *out = argument.mid(flag.size() + 1);
                return true;
            }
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
        if (ok && ms >= 0) {
            options.settleMs = ms;
        }
    }
    options.selfTest = arguments.contains(QStringLiteral("--self-test"));
    value(QStringLiteral("practice"), &options.practiceSceneId);
    value(QStringLiteral("report"), &options.reportId);
    options.freeTalk = arguments.contains(QStringLiteral("--free-talk"));
    return options;
}
