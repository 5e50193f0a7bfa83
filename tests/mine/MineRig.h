#pragma once

#include "CommandBar.h"
#include "FakeAppPlugin.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "SceneNode.h"
#include "SceneNodeModel.h"
#include "ScreenCatalog.h"
#include "ScriptedHttpServer.h"
#include "appmain.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

Q_DECLARE_METATYPE(ScriptedHttpServer::Reply)

// The main window with a fake host over a scripted server, the learner
// 13800138000 signed in, "qxlogin.cfg" in a folder of its own.
struct MineRig
{
    static inline const QString Learner = QStringLiteral("13800138000");

    ScriptedHttpServer &server;
    QTemporaryDir dataDir;
    QXConstants constants;
    QXClientConf conf;
    std::unique_ptr<FakeAppPlugin> host;
    std::unique_ptr<appmain> router;

    explicit MineRig(ScriptedHttpServer &scripted, bool withHost = true,
                     ScreenFactory screens = ScreenCatalog::screens())
        : server(scripted), host(withHost ? new FakeAppPlugin : nullptr)
    {
        conf.setDataDirectory(dataDir.path());
        conf.setQXLogicServerUrl(server.baseUrl().toString());
        conf.setQXUserId(Learner);
        router = std::make_unique<appmain>(&conf, host.get(), std::move(screens), &constants);
    }
    ~MineRig() { router.reset(); }

    // Waits until the server has seen count requests of a path.
    bool waitForRequests(const QByteArray &path, int count)
    {
        return QTest::qWaitFor([&] { return server.requestCount(path) >= count; }, 30000);
    }

    QString current() const { return router->currentDisplayName(); }

    static QByteArray json(const QJsonObject &object)
    {
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
};
