// The photo decoder: any bytes are decoded within the limits or refused.
#include "PhotoDecoder.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    koutou::PhotoLimits limits;
    // Small enough that a fuzzed header cannot make each run slow.
    limits.maxDecodedPixels = 4'000'000;
    limits.maxProgressivePixels = 4'000'000;
    limits.maxPngPixels = 4'000'000;
    limits.maxWorkingSide = 1024;
    const auto decoded = koutou::decodePhoto(std::vector<std::uint8_t>(data, data + size), limits);
    if (decoded.ok && !decoded.value.gray) {
        __builtin_trap();
    }
    return 0;
}
