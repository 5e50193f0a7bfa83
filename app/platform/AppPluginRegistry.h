#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

class AppPlugin;

// The one place where the process finds its host plug-in by name. Callers
// look it up as "AppPlugin"; when nothing is registered (the desktop build
// without the desktop host) they get none and skip every host call.
class AppPluginRegistry
{
public:
    static constexpr const char *DefaultName = "AppPlugin";

    // Registers (or, with nullptr, removes) the plug-in under a name. The
    // registry does not own it.
    static void registerPlugin(AppPlugin *plugin, const QString &name = QString::fromLatin1(DefaultName));
    static AppPlugin *lookup(const QString &name = QString::fromLatin1(DefaultName));

private:
    static QHash<QString, QPointer<AppPlugin>> &plugins();
};
