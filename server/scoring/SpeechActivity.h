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
    int firstSpeechFrame = -1; // -1: none
    int lastSpeechFrame = -1;
    bool hasSpeech() const { return speechFrames >= kMinimumSpeechFrames; }

    static constexpr int kMinimumSpeechFrames = 15; // 150 ms
    static constexpr int kSamplesPerFrame = 160;
    // Silence kept before and after the speech for decoding (300 ms).
    static constexpr int kDecodingMarginFrames = 30;
};

SpeechActivity speechActivity(const std::vector<std::int16_t> &pcm16k);

// The recording from its first to its last speech frame with up to
// `marginFrames` on either side: decoding the silence before and after a
// reading takes as long as decoding speech and finds nothing. The whole
// recording when it has no speech.
std::vector<std::int16_t> speechWithMargin(const std::vector<std::int16_t> &pcm16k,
                                           const SpeechActivity &activity, int marginFrames);

} // namespace koutou
