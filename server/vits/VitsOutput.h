#pragma once

#include "EngineResult.h"

#include <cstddef>
#include <vector>

namespace koutou {

// One stretch the voice rendered at once (the runtime splits a sentence at
// its punctuation): where its audio lies, and how many audio frames each
// phoneme id it read lasts, its start symbol, each phoneme and a pad, then
// its end symbol.
struct VitsPart
{
    std::size_t audioStart = 0; // in VitsSpeech::samples
    std::size_t audioLength = 0;
    std::vector<int> frames;
};

// One sentence as a prepared voice renders it: the audio, and the voice's
// own phoneme durations, so that the lips follow exactly the sound.
struct VitsSpeech
{
    std::vector<float> samples; // mono, -1..1
    int sampleRate = 0;
    int samplesPerFrame = 0;
    std::vector<VitsPart> parts; // in order, together covering the samples
};

// Splits the joined output of a prepared voice into its parts: each part is
// its audio, one duration per phoneme id, then the number of ids. Fails when
// they do not add up (every audio sample accounted for by the durations at
// samplesPerFrame).
EngineResult<VitsSpeech> splitVitsOutput(const float *values, std::size_t count, int sampleRate,
                                         int samplesPerFrame);

} // namespace koutou
