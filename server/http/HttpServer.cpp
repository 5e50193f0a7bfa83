/*
 * Serves HTTP/1 over Boost.Asio and Beast. Event threads run one io_context; the accept loop gives
 * each socket a strand and a Connection, which stays alive through the shared pointer held by its
 * pending callback. A request goes from waitForRequest() through the header to a file or JSON
 * route, a POST first reserving its body's size from a budget, then to reply() and back to
 * waiting. Answers not marked quick are worked out on a separate thread pool and return to the
 * strand before they touch the connection again. bind() must succeed before run(), which blocks
 * until stop().
 */
#include "HttpServer.h"

#include "ApiError.h"
#include "BodyBudget.h"
#include "Log.h"

#include <atomic>
#include <limits>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <optional>
#include <thread>
#include <vector>

namespace koutou {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;

// State shared by the accept loop and the connections. The order of the members matters: they are
// destroyed from the last to the first, so the io_context goes before the budgets and the
// connection count. Dropping its pending callbacks destroys connections, and their destructors
// still use both.
struct HttpServer::Core
{
    Core(const Router &r, int workers, int events, HttpLimits l)
        : router(r), limits(l), largeBodies(l.largeBodyBudget), smallBodies(l.smallBodyBudget),
          eventThreads(std::max(1, events)), pool(static_cast<std::size_t>(std::max(1, workers)))
    {
    }
    ~Core()
    {
        // No more callbacks start from here on. Pool jobs still running are waited for, since they
        // use the router and the connections; the replies they hand back stay queued in the
        // stopped context and are dropped with it.
        ioc.stop();
        pool.join();
    }

    void accept();

    const Router &router;
    HttpLimits limits;
    // Raised by the accept loop and lowered by ~Connection(), which may run on another thread.
    std::atomic<std::size_t> connections{0};
    BodyBudget largeBodies;
    BodyBudget smallBodies;
    int eventThreads;
    int port = 0;
    asio::thread_pool pool;
    asio::io_context ioc;
    tcp::acceptor acceptor{ioc};
    asio::steady_timer acceptPause{ioc};
};

namespace {

std::chrono::milliseconds scaledDeadline(const HttpLimits &limits, std::size_t bytes)
{
    // At a slow rate of 1000 bytes per second, 5000 bytes add 5000 ms to the header deadline. The
    // max() keeps a rate of 0 from dividing by zero.
    return limits.headerDeadline +
           std::chrono::milliseconds(bytes * 1000 / std::max<std::size_t>(1, limits.minBytesPerSecond));
}

bool isTimeout(const error_code &error)
{
    return error == beast::error::timeout;
}

// One connection: reads a request, has it answered, writes the reply, and
// reads the next, so that pipelined requests are answered in order. Every
// step runs on the connection's strand.
class Connection : public std::enable_shared_from_this<Connection>
{
public:
    Connection(tcp::socket socket, HttpServer::Core &core)
        : m_stream(std::move(socket)), m_core(core)
    {
    }
    // Runs once no callback holds the connection any more. A connection that ended halfway through
    // a body gives its reservation back here, and its place becomes free for the accept loop.
    ~Connection()
    {
        releaseBody();
        --m_core.connections;
    }

    void start()
    {
        // The accept callback does not run on this socket's strand, so the first step is moved
        // there. It cannot be done in the constructor, where shared_from_this() does not work yet.
        asio::dispatch(m_stream.get_executor(),
                       [self = shared_from_this()] { self->waitForRequest(); });
    }

private:
    const HttpLimits &limits() const { return m_core.limits; }

    // Until a request's first byte the idle deadline holds; from it the
    // header deadline.
    void waitForRequest()
    {
        m_parser.reset();
        m_request = HttpRequest{};
        // Bytes of a pipelined request may have come in with the previous one. They must be parsed
        // now, as a read from the socket could wait for bytes that were already received.
        if (m_buffer.size() > 0) {
            readHeader();
            return;
        }
        // The buffer is empty here, so a connection that once took a large request does not keep
        // that memory while it idles.
        if (m_buffer.capacity() > 8192) {
            m_buffer.shrink_to_fit();
        }
        m_stream.expires_after(limits().idleDeadline);
        // A plain read rather than a header read, so that the arrival of the first bytes can
        // switch from the idle deadline to the header deadline.
        m_stream.async_read_some(m_buffer.prepare(1024),
                                 [self = shared_from_this()](error_code error, std::size_t n) {
                                     if (error) {
                                         self->close();
                                         return;
                                     }
                                     self->m_buffer.commit(n);
                                     self->readHeader();
                                 });
    }

    void readHeader()
    {
        // A parser handles one message only, so each request gets a new one.
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(limits().maxHeaderBytes));
        // The path's bound is set once the path is known.
        m_parser->body_limit(std::numeric_limits<std::uint64_t>::max());
        m_stream.expires_after(limits().headerDeadline);
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = shared_from_this()](error_code error, std::size_t) {
                                    self->onHeader(error);
                                });
    }

    void onHeader(error_code error)
    {
        // The path has not been taken from the parser yet, so the refusal carries an empty one.
        if (error == http::error::header_limit) {
            refuse("", 431, "请求头过大", Then::drain);
            return;
        }
        // The client has gone or stayed silent: there is nobody to answer.
        if (error == http::error::end_of_stream || error == asio::error::eof ||
            error == asio::error::connection_reset || error == asio::error::operation_aborted ||
            isTimeout(error)) {
            close();
            return;
        }
        const auto &header = m_parser->get();
        if (!error) {
            std::size_t fields = 0;
            for (const auto &field : header) {
                // Counting stops one past the limit, which is how the check after the loop tells
                // "too many" from "exactly full".
                if (++fields > limits().maxHeaderFields) {
                    break;
                }
                m_request.headers.emplace_back(std::string(field.name_string()),
                                               std::string(field.value()));
            }
            if (fields > limits().maxHeaderFields) {
                refuse("", 431, "请求头过多", Then::drain);
                return;
            }
        }
        const std::string_view target(header.target().data(), header.target().size());
        // "/a?b=1" gives the path "/a" and the query "b=1". Without a "?" the position is npos and
        // substr() takes the whole target.
        const std::size_t question = target.find('?');
        // Method and path are filled in before the error is looked at, because the refusal below
        // uses both.
        m_request.method = std::string(header.method_string());
        m_request.path = std::string(target.substr(0, question));
        if (question != std::string_view::npos) {
            m_request.query = std::string(target.substr(question + 1));
        }
        if (error) {
            // A malformed request line or field, or a Content-Length that is
            // no length ("-1"): answered, and the connection closes.
            log::info("request refused: ", error.message());
            refuse(m_request.path, 400, "请求格式错误", Then::drain);
            return;
        }
        const auto length = m_parser->content_length();
        // A chunked message counts as having a body even if it turns out empty, since its length
        // is not known in advance.
        const bool hasBody = m_parser->chunked() || (length && *length > 0);
        if (m_request.method == "POST") {
            onPost(length);
        } else if (m_request.method == "GET") {
            // The body of a GET is not read by anything here; left on the connection, its bytes
            // would be taken for the next request. Hence the refusal that drains and closes.
            if (hasBody) {
                refuse(m_request.path, 400, "GET 请求不能带有正文", Then::drain);
                return;
            }
            std::string rest;
            const Router::FileRoute *route = m_core.router.findGet(m_request.path, rest);
            if (!route) {
                refuse(m_request.path, 404, "未知的请求路径", Then::next);
                return;
            }
            runFile(*route, std::move(rest));
        } else {
            refuse(m_request.path, 405, "不支持的请求方法", hasBody ? Then::drain : Then::next);
        }
    }

    // Checks a POST by its header alone (route, announced length, the route's bound) and then
    // queues for budget. No body byte is asked for until the reservation is granted.
    void onPost(const boost::optional<std::uint64_t> &length)
    {
        m_route = m_core.router.findPost(m_request.path);
        const bool chunked = m_parser->chunked();
        if (!m_route) {
            // Refused before any of the body is read.
            refuse(m_request.path, 404, "未知的请求路径",
                   chunked || (length && *length > 0) ? Then::drain : Then::next);
            return;
        }
        // With neither a length nor chunks the message has no body, so the connection can go on to
        // the next request.
        if (!chunked && !length) {
            refuse(m_request.path, 411, "请求缺少内容长度", Then::next);
            return;
        }
        const std::size_t bound = m_route->limit.maxBytes;
        if (length && *length > bound) {
            refuse(m_request.path, 413, "请求内容过大", Then::drain);
            return;
        }
        // A chunked body does not tell its size, so the route's whole bound is reserved: with a
        // bound of 1000000, even ten bytes of chunks hold 1000000 until the answer is ready.
        const std::size_t bytes = chunked ? bound : static_cast<std::size_t>(*length);
        // Two budgets, so that small bodies do not wait in line behind large ones.
        m_budget = bytes > BodyLimit::kSmall ? &m_core.largeBodies : &m_core.smallBodies;
        m_reserved = m_budget->reserve(bytes, [self = shared_from_this()] {
            // The grant may come inside reserve() itself or later from another connection's
            // release() on another thread. Posting puts readBody() on this connection's strand,
            // and after m_reserved has been assigned; a direct call could release the body while
            // m_reserved is still 0.
            asio::post(self->m_stream.get_executor(), [self] { self->readBody(); });
        });
    }

    void readBody()
    {
        const std::size_t bound = m_route->limit.maxBytes;
        // Replaces the unlimited bound set in readHeader(). An announced length was checked
        // already, so this is what stops a chunked body that grows too large.
        m_parser->body_limit(bound);
        m_bodyStarted = std::chrono::steady_clock::now();
        m_bodyBytes = 0;
        // Such a client holds its body back until told to go on. It is told only now, with the
        // budget granted, so the wait in line does not count as slow sending.
        if (boost::beast::iequals(m_request.header("Expect"), "100-continue")) {
            static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            m_stream.expires_after(limits().headerDeadline);
            asio::async_write(m_stream, asio::buffer(kContinue),
                              [self = shared_from_this()](error_code error, std::size_t) {
                                  if (error) {
                                      self->close();
                                      return;
                                  }
                                  // The clock starts again, so that the time spent writing the
                                  // interim reply is not charged to the sender.
                                  self->m_bodyStarted = std::chrono::steady_clock::now();
                                  self->readBodyBytes();
                              });
            return;
        }
        readBodyBytes();
    }

    // A body must keep up with the slow rate from its start, with the header
    // deadline as slack: the next bytes are due by then. A sender that falls
    // behind (one that announces a large body and trickles it, or stops) is
    // answered 408 and its share of the body budget freed then, not when a
    // whole body at the slow rate would have been due.
    void readBodyBytes()
    {
        // With a slow rate of 1000 bytes per second and 3000 bytes received, the next bytes are
        // due 3 s plus the header deadline after the start. The time is absolute and moves only
        // with bytes received, so a sender of single bytes gains just 1 ms for each.
        m_stream.expires_at(m_bodyStarted + limits().headerDeadline +
                            std::chrono::milliseconds(
                                m_bodyBytes * 1000 /
                                std::max<std::size_t>(1, limits().minBytesPerSecond)));
        http::async_read_some(m_stream, m_buffer, *m_parser,
                              [self = shared_from_this()](error_code error, std::size_t n) {
                                  self->m_bodyBytes += n;
                                  if (!error && !self->m_parser->is_done()) {
                                      self->readBodyBytes();
                                      return;
                                  }
                                  self->onBody(error);
                              });
    }

    void onBody(error_code error)
    {
        if (error == http::error::body_limit) {
            // Given back before the refusal, so that draining the rest does not hold up other
            // bodies.
            releaseBody();
            refuse(m_request.path, 413, "请求内容过大", Then::drain);
            return;
        }
        if (isTimeout(error)) {
            releaseBody();
            log::info("POST ", m_request.path, " refused: body not sent in time");
            refuse(m_request.path, 408, "请求超时", Then::close);
            return;
        }
        if (error) {
            releaseBody();
            // The client left in the middle of the body, so the connection closes without a reply.
            // Other errors, such as broken chunk framing, are answered.
            if (error == http::error::partial_message || error == asio::error::eof ||
                error == asio::error::connection_reset) {
                close();
                return;
            }
            refuse(m_request.path, 400, "请求格式错误", Then::drain);
            return;
        }
        const Router::JsonRoute *route = m_route;
        // Answered right here on the event thread, which saves two thread changes but holds up the
        // other connections of this thread meanwhile. A route marked quick must therefore not
        // block.
        if (route->quick && !route->limit.slots) {
            HttpResponse response =
                m_core.router.answer(*route, m_request, std::move(m_parser->get().body()));
            releaseBody();
            reply(std::move(response), Then::next);
            return;
        }
        // Shared, because the job below is copied from one lambda into the next; a plain string
        // would copy the whole body each time.
        auto body = std::make_shared<std::string>(std::move(m_parser->get().body()));
        auto self = shared_from_this();
        auto start = [self, route, body] {
            // The pool thread may read m_request without a lock: no read or write of this
            // connection is pending until reply() is called.
            asio::post(self->m_core.pool, [self, route, body] {
                HttpResponse response =
                    self->m_core.router.answer(*route, self->m_request, std::move(*body));
                if (route->limit.slots) {
                    route->limit.slots->leave();
                }
                // Back to the strand, since the reservation, the parser and the stream belong to
                // it. The body's bytes stay counted in the budget until the handler has finished.
                asio::dispatch(self->m_stream.get_executor(),
                               [self, response = std::move(response)]() mutable {
                                   self->releaseBody();
                                   self->reply(std::move(response), Then::next);
                               });
            });
        };
        if (route->limit.slots) {
            route->limit.slots->enter(std::move(start));
        } else {
            start();
        }
    }

    // Answers a GET, on the event thread if the route is quick and on the pool otherwise. The pool
    // job keeps a reference to the route, so the router's routes must stay in place while the
    // server exists.
    void runFile(const Router::FileRoute &route, std::string rest)
    {
        if (route.quick) {
            reply(m_core.router.answerFile(route, m_request, rest), Then::next);
            return;
        }
        asio::post(m_core.pool, [self = shared_from_this(), &route, rest = std::move(rest)] {
            HttpResponse response = self->m_core.router.answerFile(route, self->m_request, rest);
            asio::dispatch(self->m_stream.get_executor(),
                           [self, response = std::move(response)]() mutable {
                               self->reply(std::move(response), Then::next);
                           });
        });
    }

    void releaseBody()
    {
        // Clearing the pointer makes a second call harmless: the normal path releases after the
        // answer, and the destructor calls this again.
        if (m_budget) {
            m_budget->release(m_reserved);
            m_budget = nullptr;
            m_reserved = 0;
        }
    }

    // What follows a reply: the next request, closing at once, or reading
    // and dropping the unread rest of a refused request first (so that a
    // client still sending reads the reply rather than a reset).
    enum class Then
    {
        next,
        close,
        drain
    };

    void refuse(const std::string &path, int status, const std::string &message, Then then)
    {
        // A 413, for example, goes out with HTTP status 413 and BadRequest's code 1, while a 404
        // uses 404 for both. Unknown paths are also left out of the log.
        const int retCode = status == 404 ? 404 : static_cast<int>(RetCode::BadRequest);
        if (status != 404) {
            log::info(m_request.method, " ", path, " refused with HTTP ", status, ": ", message);
        }
        reply(m_core.router.refusal(path, status, retCode, message), then);
    }

    void reply(HttpResponse response, Then then)
    {
        // The reply uses the request's HTTP version, or 1.1 when no complete header was parsed.
        const unsigned version =
            m_parser && m_parser->is_header_done() && m_parser->get().version() >= 10
                ? m_parser->get().version()
                : 11;
        // The connection is kept only if the caller wants to go on and the client's header allows
        // it. Then::next therefore turns into a close for a client that sent "Connection: close",
        // while a drain stays a drain.
        const bool keepAlive = then == Then::next && m_parser && m_parser->is_header_done() &&
                               m_parser->keep_alive();
        m_then = keepAlive ? Then::next : (then == Then::drain ? Then::drain : Then::close);
        // The response is a member because the asynchronous write reads from it until onWritten().
        m_response.emplace(static_cast<http::status>(response.status), version);
        m_response->set(http::field::content_type, response.contentType);
        for (auto &field : response.headers) {
            // set() replaces a field of the same name, so a handler that adds a name twice sends
            // the last value, and its own Content-Type wins over contentType.
            m_response->set(field.first, field.second);
        }
        m_response->body() = std::move(response.body);
        m_response->keep_alive(keepAlive);
        // Derives Content-Length from the body, so it has to come after the body is in place.
        m_response->prepare_payload();
        m_stream.expires_after(scaledDeadline(limits(), m_response->body().size()));
        http::async_write(m_stream, *m_response,
                          [self = shared_from_this()](error_code error, std::size_t) {
                              self->onWritten(error);
                          });
    }

    void onWritten(error_code error)
    {
        // Frees the body now rather than keeping it while the connection idles or drains.
        m_response.reset();
        if (error) {
            close();
            return;
        }
        switch (m_then) {
        case Then::next:
            waitForRequest();
            return;
        case Then::close:
            close();
            return;
        case Then::drain:
            drain();
            return;
        }
    }

    void drain()
    {
        m_parser.reset();
        m_buffer.consume(m_buffer.size());
        m_buffer.shrink_to_fit();
        error_code ignored;
        // Only the sending side is shut: the client sees the end of the reply while its remaining
        // bytes are still read.
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_scratch.resize(16 * 1024);
        m_drained = 0;
        // Set once for the whole drain and not renewed in drainSome(), so a client that trickles
        // bytes cannot extend it. The number of bytes is bounded there as well.
        m_stream.expires_after(limits().drainDeadline);
        drainSome();
    }

    void drainSome()
    {
        m_stream.async_read_some(asio::buffer(m_scratch),
                                 [self = shared_from_this()](error_code error, std::size_t n) {
                                     self->m_drained += n;
                                     if (error || self->m_drained > self->limits().maxDrainBytes) {
                                         self->close();
                                         return;
                                     }
                                     self->drainSome();
                                 });
    }

    void close()
    {
        // Errors are ignored, as the client may have gone already. No new operation is started
        // after this, so the last callback to return lets the connection be destroyed.
        error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        m_stream.close();
    }

    beast::tcp_stream m_stream;
    HttpServer::Core &m_core;
    // Kept from one request to the next, as it may hold the start of a pipelined one.
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    std::optional<http::response<http::string_body>> m_response;
    HttpRequest m_request;
    const Router::JsonRoute *m_route = nullptr;
    // The budget that holds this request's reservation; null when there is none to give back.
    BodyBudget *m_budget = nullptr;
    std::size_t m_reserved = 0;
    std::chrono::steady_clock::time_point m_bodyStarted;
    std::size_t m_bodyBytes = 0; // of the body's message, framing included
    // Decided in reply() and acted on in onWritten(), once the reply is out.
    Then m_then = Then::next;
    std::vector<char> m_scratch;
    std::size_t m_drained = 0;
};

} // namespace

void HttpServer::Core::accept()
{
    // Each new socket gets its own strand, so its callbacks do not overlap although several event
    // threads run the context. One accept is pending at a time, and the callback asks for the
    // next.
    acceptor.async_accept(asio::make_strand(ioc), [this](error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || !acceptor.is_open()) {
            return;
        }
        if (error) {
            // Out of descriptors, most likely: wait a moment rather than spin.
            log::warn("cannot accept a connection: ", error.message());
            acceptPause.expires_after(std::chrono::milliseconds(100));
            acceptPause.async_wait([this](error_code waitError) {
                if (!waitError) {
                    accept();
                }
            });
            return;
        }
        // Over the limit the connection is accepted and closed without a reply, rather than left
        // waiting in the backlog. Only this callback raises the count and it does not overlap
        // itself, so the check and the increment need no common lock.
        if (connections.load() >= limits.maxConnections) {
            error_code ignored;
            socket.close(ignored);
        } else {
            // Counted before the Connection exists, because its destructor takes the count down
            // again.
            ++connections;
            error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::make_shared<Connection>(std::move(socket), *this)->start();
        }
        accept();
    });
}

HttpServer::HttpServer(const Router &router, int workerThreads, int eventThreads,
                       HttpLimits limits)
    : m_core(std::make_unique<Core>(router, workerThreads, eventThreads, limits))
{
}

HttpServer::~HttpServer()
{
    stop();
}

// Opens the listening socket and queues the first accept, which is served once run() is called.
// Each step runs only if the one before succeeded, so the error logged is that of the first
// failure, and the acceptor is closed again.
bool HttpServer::bind(const std::string &address, int port)
{
    Core &core = *m_core;
    error_code error;
    // make_address() reads numeric addresses only and looks up no names, hence the special case
    // for "localhost".
    const auto ip = asio::ip::make_address(address == "localhost" ? "127.0.0.1" : address, error);
    if (error) {
        log::error("cannot listen on ", address, ": ", error.message());
        return false;
    }
    const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    core.acceptor.open(endpoint.protocol(), error);
    if (!error) {
        // Lets a restarted server bind while old connections on the port are still winding down.
        core.acceptor.set_option(asio::socket_base::reuse_address(true), error);
    }
    if (!error) {
        core.acceptor.bind(endpoint, error);
    }
    if (!error) {
        core.acceptor.listen(4096, error);
    }
    if (error) {
        log::error("cannot listen on ", address, ":", port, ": ", error.message());
        error_code ignored;
        core.acceptor.close(ignored);
        return false;
    }
    // Asked from the socket, since port 0 lets the system choose one.
    core.port = core.acceptor.local_endpoint().port();
    // The pending accept also keeps run() from returning at once for lack of work.
    core.accept();
    return true;
}

int HttpServer::port() const
{
    return m_core->port;
}

void HttpServer::run()
{
    Core &core = *m_core;
    std::vector<std::thread> threads;
    // The calling thread is one of the event threads: with 4 of them, 3 are started here.
    for (int i = 1; i < core.eventThreads; ++i) {
        threads.emplace_back([&core] { core.ioc.run(); });
    }
    core.ioc.run();
    for (std::thread &thread : threads) {
        thread.join();
    }
}

void HttpServer::stop()
{
    // May be called from another thread. It makes run() return without waiting for open
    // connections; pool jobs are waited for when the server is destroyed.
    m_core->ioc.stop();
}

} // namespace koutou
