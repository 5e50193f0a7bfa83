/*
 * Bytes from each connection gather in a buffer of its own until takeRequest() can cut a whole
 * request off the front. That request is recorded, a reply is chosen by path, and the reply's
 * action decides whether it is written, the connection is cut or the socket waits in m_held for
 * releaseHeld(). All of this is driven by socket signals, so it needs a running event loop in the
 * server's thread. Scripts and recorded requests outlive stop(), so a restarted server answers as
 * before.
 */
#include "ScriptedHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::json(const QByteArray &body, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::redirect(const QByteArray &location)
{
    Reply reply = text(QByteArray(), 302);
    reply.headers.append({"Location", location});
    return reply;
}

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::text(const QByteArray &body, int status)
{
    Reply reply = json(body, status);
    reply.contentType = "text/plain";
    return reply;
}

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::drop()
{
    Reply reply;
    reply.action = Action::Drop;
    return reply;
}

ScriptedHttpServer::Reply ScriptedHttpServer::Reply::hold()
{
    Reply reply;
    reply.action = Action::Hold;
    return reply;
}

QJsonObject ScriptedHttpServer::Request::json() const
{
    // Text that does not parse, or holds an array, also gives an empty object.
    return QJsonDocument::fromJson(body).object();
}

ScriptedHttpServer::ScriptedHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedHttpServer::onNewConnection);
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        // Disconnected first, because abort() emits disconnected() and its slot would remove the
        // entry from the hash this loop is walking. The sockets themselves are children of
        // m_server and are deleted with it.
        it.key()->disconnect(this);
        it.key()->abort();
    }
}

bool ScriptedHttpServer::start()
{
    return start(0);
}

void ScriptedHttpServer::stop()
{
    m_server.close();
    const QList<QTcpSocket *> sockets = m_connections.keys();
    m_connections.clear();
    m_held.clear();
    for (QTcpSocket *socket : sockets) {
        // This also cuts the slot that would have deleted the socket, so the deletion is asked for
        // here.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

bool ScriptedHttpServer::start(quint16 port)
{
    // Port 0 lets the system choose; port() then tells which one it took.
    return m_server.listen(QHostAddress::LocalHost, port);
}

quint16 ScriptedHttpServer::port() const
{
    return m_server.serverPort();
}

QUrl ScriptedHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void ScriptedHttpServer::setReply(const QByteArray &path, const Reply &reply)
{
    m_fixed.insert(path, reply);
}

void ScriptedHttpServer::enqueueReply(const QByteArray &path, const Reply &reply)
{
    m_queued[path].enqueue(reply);
}

QList<ScriptedHttpServer::Request> ScriptedHttpServer::requests(const QByteArray &path) const
{
    QList<Request> matching;
    for (const Request &request : m_requests) {
        if (request.path == path) {
            matching.append(request);
        }
    }
    return matching;
}

void ScriptedHttpServer::setHandler(const QByteArray &path, Handler handler)
{
    if (handler) {
        m_handlers.insert(path, std::move(handler));
    } else {
        m_handlers.remove(path);
    }
}

ScriptedHttpServer::Reply ScriptedHttpServer::replyFor(const Request &request)
{
    const QByteArray &path = request.path;
    auto queued = m_queued.find(path);
    // A used-up queue stays in the hash, hence the test for empty. With two queued replies and a
    // fixed one, requests 1 and 2 get the queued ones and request 3 the fixed one.
    if (queued != m_queued.end() && !queued->isEmpty()) {
        return queued->dequeue();
    }
    const auto handler = m_handlers.constFind(path);
    if (handler != m_handlers.constEnd()) {
        // A handler may return a drop or a hold too; the caller treats its reply like a scripted
        // one.
        return (*handler)(request);
    }
    const auto fixed = m_fixed.constFind(path);
    if (fixed != m_fixed.constEnd()) {
        return *fixed;
    }
    // A path without a script is answered at once, so a forgotten one shows up as a 404 and not as
    // a timeout.
    return Reply::json(R"({"retCode": 404, "errorMsg": "no script", "ErrorMsg": "no script"})",
                       404);
}

void ScriptedHttpServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so they are taken until none is left.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_connections.insert(socket, Connection{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            // A socket is listed once for each of its held requests, so every entry has to go
            // before the socket is deleted.
            m_held.removeAll(socket);
            socket->deleteLater();
        });
    }
}

bool ScriptedHttpServer::takeRequest(QByteArray &buffer, Request *request, bool *bad)
{
    *bad = false;
    // A false result with bad unset means that more bytes are needed; the buffer is then untouched
    // and is parsed from the start again when they arrive.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        return false;
    }
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes off.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 2) {
        *bad = true;
        return false;
    }
    Request parsed;
    parsed.method = requestLine.at(0);
    parsed.path = requestLine.at(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            continue;
        }
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // A header that is repeated keeps its last value.
        parsed.headers.insert(name, value);
        if (name == "content-length") {
            // Without this header, or with a value that is no number, the length is 0 and the
            // request ends at the blank line.
            contentLength = value.toLongLong();
        }
    }
    // With 60 bytes of header and a content length of 20, the request takes 60 + 4 + 20 = 84
    // bytes; at 70 received it is not complete yet.
    const qsizetype total = headerEnd + 4 + contentLength;
    if (buffer.size() < total) {
        return false;
    }
    parsed.body = buffer.mid(headerEnd + 4, contentLength);
    // Only this request is removed, so the beginning of a following one stays for the next round.
    buffer.remove(0, total);
    *request = parsed;
    return true;
}

void ScriptedHttpServer::onReadyRead(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end()) {
        return;
    }
    it->buffer += socket->readAll();
    Request request;
    bool bad = false;
    while (takeRequest(it->buffer, &request, &bad)) {
        // Recording and choosing the reply come before the signal: a slot already finds the
        // request in requests(), and a reply it queues serves the next request. A held request is
        // not in heldCount() yet at that point.
        m_requests.append(request);
        const Reply reply = replyFor(request);
        emit requestReceived(request.path);
        if (reply.action == Reply::Action::Drop) {
            socket->abort();
            return;
        }
        if (reply.action == Reply::Action::Hold) {
            m_held.append(socket);
            // Only this request waits; others already in the buffer are still handled.
            continue;
        }
        answer(socket, reply);
    }
    if (bad) {
        socket->abort();
    }
}

void ScriptedHttpServer::releaseHeld(const Reply &reply)
{
    // Works on a copy, because abort() triggers the disconnected slot, which changes m_held.
    const QList<QTcpSocket *> held = m_held;
    m_held.clear();
    for (QTcpSocket *socket : held) {
        if (reply.action == Reply::Action::Drop) {
            socket->abort();
        } else {
            answer(socket, reply);
        }
    }
}

void ScriptedHttpServer::answer(QTcpSocket *socket, const Reply &reply)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    response += "Content-Type: " + reply.contentType + "\r\n";
    // The connection stays open after the reply, so this byte count is what tells the client where
    // the body ends.
    response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto &[name, value] : reply.headers) {
        response += name + ": " + value + "\r\n";
    }
    response += "Connection: keep-alive\r\n\r\n";
    response += reply.body;
    socket->write(response);
}
