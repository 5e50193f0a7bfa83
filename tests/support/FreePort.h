#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace koutou::test {

// A loopback port that nothing listens on right now, for a process that
// must be told its port before it starts (a restart on the same port).
// A process that can pick its own (koutou-server --port 0) should.
inline int freeLoopbackPort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0) {
        return 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0;
    close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}

// The first of `size` consecutive loopback ports that nothing listens on now,
// below the range the system hands out to outgoing connections (so that a
// cluster's instances do not meet those), 0 when none is found.
inline int freeLoopbackPortBlock(int size)
{
    const auto bindable = [](int port) {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        if (probe < 0) {
            return false;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        const bool bound = bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        close(probe);
        return bound;
    };
    for (int base = 20000 + (getpid() % 100) * 100; base + size < 32768; base += size + 1) {
        bool all = true;
        for (int port = base; port < base + size && all; ++port) {
            all = bindable(port);
        }
        if (all) {
            return base;
        }
    }
    return 0;
}

} // namespace koutou::test
