#pragma once

#include "EngineResult.h"

#include <cstdint>
#include <vector>

namespace koutou {

// Encodes mono PCM as a constant-bit-rate MP3 file with a LAME info tag, so
// that decoders which honour it (libmpg123 does by default) return exactly
// the encoded samples, without the encoder's delay and padding. At 22 050 Hz
// the tag needs frames of at least 56 kbps.
EngineResult<std::vector<std::uint8_t>> encodeMp3(const std::vector<std::int16_t> &pcm,
                                                  int sampleRate, int kbps = 64);

} // namespace koutou
