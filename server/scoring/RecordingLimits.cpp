/*
 * Refuses recordings of more than 960,000 samples; one of exactly 60 seconds still passes.
 */
#include "RecordingLimits.h"

namespace koutou {

std::string recordingProblem(const std::vector<std::int16_t> &pcm16k)
{
    if (pcm16k.size() > kMaxRecordingSeconds * kRecordingRate) {
        return "recording longer than " + std::to_string(kMaxRecordingSeconds) + " seconds";
    }
    return {};
}

} // namespace koutou
