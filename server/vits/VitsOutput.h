#pragma once

#include "EngineResult.h"

#include <cstddef>
#include <vector>

namespace koutou {

// One sentence as a prepared voice renders it: the audio, and how many
// audio frames each of the phoneme ids it was given lasts (the voice's
// own durations, so that the lips follow exactly the sound).
struct VitsSpeech
{
    std::vector<float> samples; // mono, -1..1
    int sampleRate = 0;
    std::vector<int> frames;    // per phoneme id, in order
    int samplesPerFrame = 0;
};

// Splits the joined output of a prepared voice (the audio, then one
// duration per phoneme id, then the number of ids) into its parts. Fails
// when the parts do not add up: the durations must account for every
// audio sample at one frame size.
EngineResult<VitsSpeech> splitVitsOutput(const float *values, std::size_t count, int sampleRate);

} // namespace koutou
