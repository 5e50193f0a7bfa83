#pragma once

#include "AlertPanel.h"
#include "AppPluginRegistry.h"
#include "CommandBar.h"
#include "FakeAppPlugin.h"
#include "QXClientConf.h"
#include "QXConstants.h"
#include "ScreenCatalog.h"
#include "ScriptedHttpServer.h"
#include "appmain.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <memory>

Q_DECLARE_METATYPE(ScriptedHttpServer::Reply)

// The photo screens' world for tests: the main window with its screens, a
// scripted logic server on loopback and the fake host, signed in as the
// seed learner in a 600 x 1067 window (1200 x 2134 units).
class PhotoRig
{
public:
    static inline const QByteArray ParsePath = "/logic/content/createSceneByImage";
    static inline const QByteArray AddScenePath = "/logic/content/addScene";
    static inline const QByteArray TransPath = "/logic/content/getImageTransInfo";
    static inline const QByteArray MtPath = "/logic/contentGen/qxmt/realtime";
    static inline const QByteArray UserInfoPath = "/logic/user/getUserInfo";

    using Reply = ScriptedHttpServer::Reply;

    ScriptedHttpServer server;
    QXConstants constants;
    QXClientConf conf;
    FakeAppPlugin host;
    std::unique_ptr<appmain> router;

    bool start(bool withHost = true)
    {
        if (!server.start()) {
            return false;
        }
        server.setReply(UserInfoPath, Reply::json(R"({"retCode":0,"userInfo":{}})"));
        conf.setQXLogicServerUrl(server.baseUrl().toString());
        conf.setQXUserId(QStringLiteral("13800138000"));
        conf.updateViewport(QSizeF(600, 1067));
        AppPluginRegistry::registerPlugin(withHost ? &host : nullptr);
        router = std::make_unique<appmain>(&conf, withHost ? &host : nullptr,
                                           ScreenCatalog::screens(), &constants);
        router->start();
        return true;
    }

    ~PhotoRig()
    {
        router.reset();
        AppPluginRegistry::registerPlugin(nullptr);
    }

    // A photo of w x h pixels as the host delivers it: a JPEG, its left half
    // dark and its right half light, so that a cut shows which part it took.
    static QByteArray jpeg(int w = 400, int h = 300)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(240, 240, 240));
        QPainter(&image).fillRect(0, 0, w / 2, h, QColor(20, 20, 20));
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        QImageWriter(&out, "jpeg").write(image);
        return bytes;
    }

    static QVariantMap imageInfo(const QByteArray &jpeg, const QString &mode, bool multi,
                                 int imageNum)
    {
        return {{"ImageData", jpeg},
                {"CameraMode", mode},
                {"isMultiSelectMode", multi},
                {"ImageNum", imageNum}};
    }

    void photo(const QVariantMap &info) { host.raise(QStringLiteral("QXGetImageDone"), info); }

    static QByteArray parseReply(const QJsonArray &contentItems, const QString &type = "WORD")
    {
        QJsonArray urls;
        for (int i = 0; i < contentItems.size(); ++i) {
            urls.append(QStringLiteral("http://127.0.0.1/photos/p%1.jpg").arg(i));
        }
        return QJsonDocument(QJsonObject{{"retCode", 0},
                                         {"imageId", "qxword"},
                                         {"imagesURLs", urls},
                                         {"contentItems", contentItems},
                                         {"type", type}})
            .toJson(QJsonDocument::Compact);
    }
};
