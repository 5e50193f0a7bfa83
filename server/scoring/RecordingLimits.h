#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace koutou {

// Recordings are 16 kHz mono; longer than a minute is refused (a practice
// sentence takes a few seconds), so a request's time and memory stay bounded.
inline constexpr int kRecordingRate = 16000;
inline constexpr std::size_t kMaxRecordingSeconds = 60;

// Empty when the recording can be decoded, otherwise why not.
std::string recordingProblem(const std::vector<std::int16_t> &pcm16k);

} // namespace koutou
