/*
 * Starts the app for the sign-in tests, with folder, server address and viewport set before
 * start() and no user id stored. The router is declared last because it points to conf, host and
 * constants, which must outlive it.
 */
#pragma once

#include "AppPluginRegistry.h"
#include "FakeAppPlugin.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "SceneNode.h"
#include "SceneNodeModel.h"
#include "ScreenCatalog.h"
#include "ScriptedHttpServer.h"
#include "appmain.h"

#include <QTemporaryDir>
#include <memory>

// The main window with the app's screens against a scripted logic server,
// the fake host (or none) and "qxlogin.cfg" in a fresh folder.
struct LoginRig
{
    QTemporaryDir dataDir;
    ScriptedHttpServer server;
    QXConstants constants;
    QXClientConf conf;
    FakeAppPlugin host;
    std::unique_ptr<appmain> router;

    explicit LoginRig(bool withHost = true)
    {
        server.start();
        conf.setDataDirectory(dataDir.path());
        conf.setQXLogicServerUrl(server.baseUrl().toString());
        conf.updateViewport(QSizeF(600, 1067));
        router = std::make_unique<appmain>(&conf, withHost ? &host : nullptr,
                                           ScreenCatalog::screens(), &constants);
        router->start();
    }

    // Null if no screen has this name or if it is of another type.
    template<class Screen> Screen *screen(const QString &name) const
    {
        return qobject_cast<Screen *>(router->screens()->find(name));
    }

    // Counts duplicates, which a lookup by name would hide; 0 shows that a screen has left the
    // list.
    int countOf(const QString &name) const
    {
        int count = 0;
        for (SceneNode *node : router->screens()->nodes()) {
            count += node->name() == name ? 1 : 0;
        }
        return count;
    }
};
