/*
 * Maps names to host plug-ins in one process-wide table, where registering a name again replaces
 * its entry.
 */
#include "AppPluginRegistry.h"

#include "AppPlugin.h"

QHash<QString, QPointer<AppPlugin>> &AppPluginRegistry::plugins()
{
    static QHash<QString, QPointer<AppPlugin>> registry;
    return registry;
}

void AppPluginRegistry::registerPlugin(AppPlugin *plugin, const QString &name)
{
    if (plugin) {
        plugins().insert(name, plugin);
    } else {
        plugins().remove(name);
    }
}

AppPlugin *AppPluginRegistry::lookup(const QString &name)
{
    const auto it = plugins().constFind(name);
    // The QPointer turns null when its plug-in is destroyed, so callers get nullptr then too.
    return it == plugins().constEnd() ? nullptr : it->data();
}
