#pragma once

#include <cstdint>
#include <vector>

namespace koutou {

// The loudness every voice's clips are brought to: the RMS of the sounding
// 10 ms blocks (those above -50 dBFS), in dBFS: espeak-ng's teacher speaks
// at -21 dBFS (the median of 40 sentences).
constexpr double kSpeechLoudnessDbfs = -21.0;
// The highest peak a clip may reach, in dBFS (no clipping after MP3).
constexpr double kSpeechPeakDbfs = -1.0;

// The RMS of the sounding 10 ms blocks in dBFS (-100 for silence), at a
// sample rate; samples in -1..1.
double speechLoudnessDbfs(const std::vector<float> &samples, int sampleRate);

// Samples (-1..1) as 16-bit PCM at the speech loudness, lowered further
// where a peak would pass the peak limit.
std::vector<std::int16_t> normalisedPcm(const std::vector<float> &samples, int sampleRate = 22050);

} // namespace koutou
