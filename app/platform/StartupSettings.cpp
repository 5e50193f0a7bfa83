/*
 * Resolves the startup settings once, into a plain value object. The path of the settings file is
 * settled first because every later lookup may fall back to that file. Each setting then goes
 * through the same chain of sources, which stops at the first one that has the setting, even if
 * its value is empty.
 */
#include "StartupSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// "--name value" or "--name=value".
QString optionValue(const QStringList &arguments, const QString &name, bool *found)
{
    const QString flag = QLatin1String("--") + name;
    // With the equals sign in the prefix, "--server" does not match a longer option that merely
    // starts the same way.
    const QString prefix = flag + QLatin1Char('=');
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument.startsWith(prefix)) {
            *found = true;
            return argument.mid(prefix.size());
        }
        // A flag that is the last argument has no value and counts as not given. Otherwise the
        // next argument is taken as it is, even if it starts with dashes.
        if (argument == flag && i + 1 < arguments.size()) {
            *found = true;
            return arguments.at(i + 1);
        }
    }
    *found = false;
    return {};
}

QString pick(const QStringList &arguments, const QString &option, const char *environment,
             const QSettings &file, const QString &fileKey, const QString &fallback)
{
    // A separate flag tells "given but empty" from "not given": "--host=" yields an empty name and
    // still overrides the environment and the file.
    bool found = false;
    const QString fromArguments = optionValue(arguments, option, &found);
    if (found) {
        return fromArguments;
    }
    if (qEnvironmentVariableIsSet(environment)) {
        return qEnvironmentVariable(environment);
    }
    if (file.contains(fileKey)) {
        return file.value(fileKey).toString();
    }
    return fallback;
}

} // namespace

StartupSettings StartupSettings::resolve(const QStringList &arguments)
{
    StartupSettings settings;
    settings.settingsFile = qEnvironmentVariable("KOUTOU_SETTINGS");
    // Unlike in pick(), an empty variable counts as unset here, since an empty path names no file.
    if (settings.settingsFile.isEmpty()) {
        settings.settingsFile =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                .filePath(QStringLiteral("koutou.conf"));
    }
    // A file that does not exist simply holds no keys, so lookups go on to the defaults. The part
    // of a key before the slash is its INI section.
    const QSettings file(settings.settingsFile, QSettings::IniFormat);

    settings.serverUrl = pick(arguments, QStringLiteral("server"), "KOUTOU_SERVER_URL", file,
                              QStringLiteral("server/url"), QString::fromLatin1(DefaultServerUrl));
    settings.desktopTestUserId = pick(arguments, QStringLiteral("user"), "KOUTOU_TEST_USER", file,
                                      QStringLiteral("desktop/testUserId"), QString());
    settings.hostName = pick(arguments, QStringLiteral("host"), "KOUTOU_HOST", file,
                             QStringLiteral("host/name"), QString());
    settings.recordingsDir =
        pick(arguments, QStringLiteral("recordings"), "KOUTOU_RECORDINGS", file,
             QStringLiteral("desktop/recordingsDir"), QDir::currentPath());
    settings.supportContactId = pick(arguments, QStringLiteral("support-id"), "KOUTOU_SUPPORT_ID",
                                     file, QStringLiteral("contact/supportId"), QString());
    // Done after the lookup so that it covers every source; a loop, because a URL may end in
    // several slashes.
    while (settings.serverUrl.endsWith(QLatin1Char('/'))) {
        settings.serverUrl.chop(1);
    }
    return settings;
}
