#pragma once

#include <map>
#include <optional>
#include <string>

namespace koutou::test {

// One HTTP reply as read off a socket.
struct RawReply
{
    int status = 0;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

// A plain TCP connection to the loopback server, for requests no HTTP
// client library would send (partial headers, pipelines, lies about the
// length). Every read waits at most timeoutSeconds.
class RawConnection
{
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return m_fd >= 0; }
    bool send(const std::string &bytes);
    // The next reply; nothing when the connection closes or the time runs out.
    std::optional<RawReply> readReply(int timeoutSeconds = 30);
    // Whether the server closes the connection within the time (anything it
    // sends first is dropped).
    bool closedWithin(int timeoutSeconds);

private:
    bool fill(int timeoutSeconds);

    int m_fd = -1;
    std::string m_pending;
};

} // namespace koutou::test
