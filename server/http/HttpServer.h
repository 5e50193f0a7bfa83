#pragma once

#include "Router.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace koutou {

// The bounds every connection is held to.
struct HttpLimits
{
    std::size_t maxHeaderBytes = 16 * 1024; // request line and fields together
    std::size_t maxHeaderFields = 100;
    // From a request's first byte to the end of its header.
    std::chrono::milliseconds headerDeadline{10000};
    // A connection with no request begun (new or kept alive) is closed after this.
    std::chrono::milliseconds idleDeadline{60000};
    // A body must keep up with this rate from its start, with the header
    // deadline as slack (so a whole body gets at most the header deadline plus
    // its size at this rate), and a reply gets as long: 64 KiB/s, a slow
    // phone upload.
    std::size_t minBytesPerSecond = 64 * 1024;
    // The bodies being read at once, all connections together, in bytes of
    // their announced length (of their path's bound when sent in chunks).
    // Past it a connection waits, unread, for its turn. Bodies of the large
    // paths and the small ones have separate shares, so that large uploads
    // never hold up the small requests.
    std::size_t largeBodyBudget = 256u * 1024 * 1024;
    std::size_t smallBodyBudget = 96u * 1024 * 1024;
    std::size_t maxConnections = 60000;
    // After a refused body the rest of it is read and dropped (so that the
    // sender reads the reply), up to this many bytes and for this long.
    std::size_t maxDrainBytes = 64u * 1024 * 1024;
    std::chrono::milliseconds drainDeadline{30000};
};

// The network core: connections are served by a few event-loop threads and
// cost no thread of their own; a request's header and body are read whole
// within the limits before its handler runs on the bounded worker pool;
// pipelined requests are answered in order.
class HttpServer
{
public:
    HttpServer(const Router &router, int workerThreads, int eventThreads, HttpLimits limits = {});
    ~HttpServer();

    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Port 0: any free port. False (logged) when that fails.
    bool bind(const std::string &address, int port);
    int port() const;
    // Serves until stop().
    void run();
    // From any thread.
    void stop();

    // The shared state of the connections (HttpServer.cpp).
    struct Core;

private:
    std::unique_ptr<Core> m_core;
};

} // namespace koutou
