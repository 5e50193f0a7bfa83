#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QQueue>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server on loopback whose answers a test scripts per path.
// It records every request, so a test can check bodies and headers, and it
// can drop a connection without answering (a failed transfer) or hold a
// request until the test releases it (a reply that is still outstanding).
class ScriptedHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        enum class Action
        {
            Answer,
            Drop,
            Hold
        };
        Action action = Action::Answer;
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QList<QPair<QByteArray, QByteArray>> headers; // sent besides the usual ones

        static Reply json(const QByteArray &body, int status = 200);
        static Reply text(const QByteArray &body, int status = 200);
        static Reply drop();
        static Reply hold();
        // A 302 to another place.
        static Reply redirect(const QByteArray &location);
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
        QJsonObject json() const; // the body as a JSON object (empty if not one)
    };

    explicit ScriptedHttpServer(QObject *parent = nullptr);
    ~ScriptedHttpServer() override;

    // Listens on 127.0.0.1 and a free port; false if that fails.
    bool start();
    // Listens on that loopback port (a server that comes back where it was).
    bool start(quint16 port);
    // Stops listening and drops every connection, as a server that went
    // away: new requests are refused (start(port) brings it back).
    void stop();
    QUrl baseUrl() const;
    quint16 port() const;

    // The answer for every request of a path (until replaced).
    void setReply(const QByteArray &path, const Reply &reply);
    // An answer made from each request (e.g. echoing its voice id); used
    // when no queued answer is waiting, before a fixed one. An empty
    // handler removes the path's handler.
    using Handler = std::function<Reply(const Request &request)>;
    void setHandler(const QByteArray &path, Handler handler);
    // Answers used once each, in order, before the fixed one.
    void enqueueReply(const QByteArray &path, const Reply &reply);
    // Sends the answers of requests that are being held, oldest first.
    void releaseHeld(const Reply &reply);

    QList<Request> requests() const { return m_requests; }
    QList<Request> requests(const QByteArray &path) const;
    int requestCount(const QByteArray &path) const { return requests(path).size(); }
    int heldCount() const { return m_held.size(); }
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const QByteArray &path);

private:
    struct Connection
    {
        QByteArray buffer;
    };
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    bool takeRequest(QByteArray &buffer, Request *request, bool *bad);
    void answer(QTcpSocket *socket, const Reply &reply);
    Reply replyFor(const Request &request);

    QTcpServer m_server;
    QHash<QTcpSocket *, Connection> m_connections;
    QHash<QByteArray, Reply> m_fixed;
    QHash<QByteArray, Handler> m_handlers;
    QHash<QByteArray, QQueue<Reply>> m_queued;
    QList<Request> m_requests;
    QList<QTcpSocket *> m_held;
};
