/*
 * Starts a scripted HTTP server, points a configuration at it and builds the app's main object on
 * top, without a host. Tests script replies by path, let the event loop run and then read back the
 * requests the server recorded. start() has to succeed before the router, or anything built from
 * the server's address, is used. The summaries, pages and pictures made here have fixed content,
 * so tests can predict ids and colours.
 */
#pragma once

#include "QXClientConf.h"
#include "QXConstants.h"
#include "ScreenCatalog.h"
#include "ScriptedHttpServer.h"
#include "appmain.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The scene lists' world for tests: the main window with its screens and a
// scripted logic server on loopback, with scene summaries and pictures made
// to order.
class SceneRig
{
public:
    static inline const QByteArray LibraryPath = "/logic/content/getRecommendScene";
    static inline const QByteArray FavoritesPath = "/logic/content/getFavoriteScene";
    static inline const QByteArray HistoryPath = "/logic/content/getPracticeHistory";
    static inline const QByteArray DeletePath = "/logic/content/deleteScene";
    static inline const QByteArray FavoritePath = "/logic/content/favoriteScene";
    static inline const QByteArray UnfavoritePath = "/logic/content/unfavoriteScene";
    static inline const QByteArray RecordPath = "/logic/content/getPracticeInfoById";
    static inline const QByteArray PicturePath = "/pictures/a.png";

    using Reply = ScriptedHttpServer::Reply;

    ScriptedHttpServer server;
    QXConstants constants;
    QXClientConf conf;
    // Declared last so that it is destroyed first, while the conf and constants it was given
    // pointers to still exist. Null until start() has got past the server.
    std::unique_ptr<appmain> router;

    // The server is started before its address is read, and conf is filled before the router is
    // built from it. False means the server did not start and router stays null.
    bool start()
    {
        if (!server.start()) {
            return false;
        }
        conf.setQXLogicServerUrl(server.baseUrl().toString());
        conf.setQXUserId(QStringLiteral("13800138000"));
        conf.updateViewport(QSizeF(600, 1067));
        router = std::make_unique<appmain>(&conf, nullptr, ScreenCatalog::screens(), &constants);
        server.setReply(PicturePath, pictureReply(png(QSize(64, 40))));
        return true;
    }

    QString pictureUrl() const
    {
        return server.baseUrl().toString() + QString::fromLatin1(PicturePath);
    }

    // One scene summary; "TEXT" scenes carry a text, the others a picture.
    QJsonObject summary(const QString &scId, const QString &type = QStringLiteral("DIALOG")) const
    {
        QJsonObject s{{"scId", scId},
                      {"title", "Scene " + scId},
                      {"type", type},
                      {"isFavorite", false},
                      {"imageURLs", QJsonArray{pictureUrl()}},
                      {"text", "A: Hello. B: Hi there."},
                      {"difficult", 3},
                      {"times", 2},
                      {"roles", QJsonArray{"Waiter", "Guest"}}};
        return s;
    }

    // A page of `count` summaries named prefix0, prefix1, ... from `first`.
    QByteArray page(int count, int first = 0, const QString &prefix = QStringLiteral("s"),
                    const QString &type = QStringLiteral("DIALOG")) const
    {
        QJsonArray items;
        for (int i = 0; i < count; ++i) {
            items.append(summary(prefix + QString::number(first + i), type));
        }
        // With these defaults page(2, 10) holds s10 and s11; a count of 0 makes a valid reply with
        // an empty list.
        return QJsonDocument(QJsonObject{{"retCode", 0}, {"SceneInfoItems", items}})
            .toJson(QJsonDocument::Compact);
    }

    static Reply ok(const QByteArray &body) { return Reply::json(body); }

    // The one flat colour is what drawnLibrary looks for in the drawn card.
    static QByteArray png(const QSize &size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    static Reply pictureReply(const QByteArray &bytes)
    {
        Reply reply = Reply::text(bytes);
        reply.contentType = "image/png";
        return reply;
    }

    // The "start" of each list request of a path, in order.
    QList<int> starts(const QByteArray &path) const
    {
        QList<int> result;
        for (const auto &request : server.requests(path)) {
            // A request without a numeric "start" shows as -1, which can't be mistaken for the 0
            // of a first page.
            result.append(request.json().value("start").toInt(-1));
        }
        return result;
    }

    // Passes once at least `count` requests came, so it can't prove that no further one follows; a
    // test that needs this compares the exact count afterwards.
    bool waitForRequests(const QByteArray &path, int count, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return server.requestCount(path) >= count; }, timeoutMs);
    }
};

// Lets a Reply be a column of a QTest data table.
Q_DECLARE_METATYPE(ScriptedHttpServer::Reply)
