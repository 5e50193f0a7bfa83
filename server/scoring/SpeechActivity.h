#pragma once

#include <cstdint>
#include <vector>

namespace koutou {

// Where a recording has speech, by the energy of 10 ms frames: a frame is
// speech when it stands well above the recording's own quiet level (its
// tenth percentile) and above an absolute floor. Steady noise has no frame
// far above its quiet level, so it has no speech.
struct SpeechActivity
{
    int frames = 0;
    int speechFrames = 0;
    bool hasSpeech() const { return speechFrames >= kMinimumSpeechFrames; }

    static constexpr int kMinimumSpeechFrames = 15; // 150 ms
};

SpeechActivity speechActivity(const std::vector<std::int16_t> &pcm16k);

} // namespace koutou
