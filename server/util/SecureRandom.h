#pragma once

#include <cstdint>
#include <string>

// Random numbers from the operating system's CSPRNG (getrandom).
namespace koutou::secure_random {

// Uniform in [0, bound), bound > 0, without modulo bias.
std::uint32_t uniform(std::uint32_t bound);

// byteCount random bytes as lower-case hexadecimal text.
std::string hex(std::size_t byteCount);

} // namespace koutou::secure_random
