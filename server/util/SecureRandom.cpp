/*
 * Draws random bytes from the kernel and turns them into bounded numbers or hexadecimal text. Both
 * paths go through fill, which either fills the whole buffer or throws, so neither goes on with
 * bytes that were not drawn.
 */
#include "SecureRandom.h"

#include <cerrno>
#include <stdexcept>
#include <sys/random.h>
#include <vector>

namespace koutou::secure_random {
namespace {

void fill(void *buffer, std::size_t size)
{
    auto *bytes = static_cast<unsigned char *>(buffer);
    while (size > 0) {
        // May return fewer bytes than asked for, or be interrupted by a signal, hence the loop.
        const ssize_t got = getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("getrandom failed");
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
}

} // namespace

std::uint32_t uniform(std::uint32_t bound)
{
    // Reject the top values that would make some results more likely.
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % bound);
    std::uint32_t value = 0;
    do {
        // For a bound of 10 the limit is 4294967290, a multiple of 10; the values from there up
        // are drawn again.
        fill(&value, sizeof value);
    } while (value >= limit);
    return value % bound;
}

std::string hex(std::size_t byteCount)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::vector<unsigned char> bytes(byteCount);
    fill(bytes.data(), bytes.size());
    std::string out;
    out.reserve(byteCount * 2);
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

} // namespace koutou::secure_random
