#pragma once

#include "EspeakSession.h"
#include "TtsEngine.h"

#include <cstdint>
#include <vector>

namespace koutou {

// The viseme list of a clip: one entry per phoneme (consecutive entries of
// the same visemes merged), silence (0) before the first and after the last
// sound. Boundaries are rounded to whole milliseconds, so the durations add
// up to the clip's length in milliseconds exactly.
std::vector<VisemeEntry> visemeTimeline(const std::vector<PhonemeMark> &phonemes,
                                        std::int64_t totalSamples, int sampleRate);

// The length of a clip in whole milliseconds, rounded to nearest.
int clipMilliseconds(std::int64_t samples, int sampleRate);

} // namespace koutou
