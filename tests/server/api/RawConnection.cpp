#include "RawConnection.h"

#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace koutou::test {

RawConnection::RawConnection(int port)
{
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect puts m_fd back to -1 instead of throwing, so callers check connected();
    // send() and fill() then return false.
    if (m_fd >= 0 && connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (m_fd >= 0) {
        const int on = 1;
        // Without TCP_NODELAY the kernel may hold back a small write until earlier data is
        // acknowledged, which would merge or delay requests sent in pieces.
        setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
}

RawConnection::~RawConnection()
{
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool RawConnection::send(const std::string &bytes)
{
    std::size_t sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write
        // to a closed peer into an error return, not a SIGPIPE that would end the test process.
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return m_fd >= 0;
}

bool RawConnection::fill(int timeoutSeconds)
{
    pollfd ready{m_fd, POLLIN, 0};
    if (m_fd < 0 || poll(&ready, 1, timeoutSeconds * 1000) <= 0) {
        return false;
    }
    char chunk[65536];
    const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
    if (n <= 0) {
        return false;
    }
    m_pending.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<RawReply> RawConnection::readReply(int timeoutSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    const auto left = [&] {
        // With 0.4 s left the cast gives 0, which would make poll() return at once, so the wait is
        // raised to 1 second.
        return static_cast<int>(std::max<long>(
            1, std::chrono::duration_cast<std::chrono::seconds>(deadline -
                                                                std::chrono::steady_clock::now())
                   .count()));
    };
    std::size_t end;
    while ((end = m_pending.find("\r\n\r\n")) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || !fill(left())) {
            return std::nullopt;
        }
    }
    RawReply reply;
    const std::string head = m_pending.substr(0, end);
    m_pending.erase(0, end + 4);
    std::size_t lineEnd = head.find("\r\n");
    const std::string statusLine = head.substr(0, lineEnd);
    // "HTTP/1.1 200" is 12 characters: the status code starts at index 9 and takes 3.
    if (statusLine.size() < 12) {
        return std::nullopt;
    }
    reply.status = std::stoi(statusLine.substr(9, 3));
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos
                                                                                  : lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string name = line.substr(0, colon);
        for (char &c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') {
            value.erase(0, 1);
        }
        // A repeated header keeps its last value.
        reply.headers[name] = value;
    }
    const auto length = reply.headers.find("content-length");
    // Without a Content-Length the body is empty, and whatever follows the blank line stays in
    // m_pending as the start of the next reply.
    const std::size_t bytes = length == reply.headers.end() ? 0 : std::stoul(length->second);
    while (m_pending.size() < bytes) {
        if (std::chrono::steady_clock::now() > deadline || !fill(left())) {
            return std::nullopt;
        }
    }
    reply.body = m_pending.substr(0, bytes);
    m_pending.erase(0, bytes);
    return reply;
}

bool RawConnection::closedWithin(int timeoutSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{m_fd, POLLIN, 0};
        if (poll(&ready, 1, 1000) <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
        // 0 is an orderly close, a negative result an error such as a reset; both count as closed.
        if (n <= 0) {
            return true;
        }
    }
    return false;
}

} // namespace koutou::test
