#pragma once

#include "EngineResult.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace koutou {

// The per-frame log posteriors of a CTC model: `frames` rows of `tokens`
// values each (natural log, each row summing to 1 in probability).
struct CtcPosteriors
{
    int frames = 0;
    int tokens = 0;
    std::vector<float> logProbs; // row-major, frames * tokens

    float at(int frame, int token) const
    {
        return logProbs[static_cast<std::size_t>(frame) * tokens + token];
    }
    // The best token's log posterior at a frame.
    float best(int frame) const
    {
        const auto row = logProbs.begin() + static_cast<std::ptrdiff_t>(frame) * tokens;
        return *std::max_element(row, row + tokens);
    }
};

// The tokens of a letter CTC model (upper-case letters and the apostrophe,
// a word separator, a blank).
struct CtcVocabulary
{
    int blank = 0;
    int separator = -1;                 // -1: the model has none
    std::array<int, 128> letterToken{}; // by upper-case ASCII letter; -1: none

    CtcVocabulary() { letterToken.fill(-1); }
    int tokenOf(char letter) const
    {
        const auto c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(letter)));
        return c < letterToken.size() ? letterToken[c] : -1;
    }
};

// A CTC acoustic model over letters: the log posteriors of its tokens for
// 16 kHz mono PCM. Thread-safe.
class LetterPosteriorModel
{
public:
    virtual ~LetterPosteriorModel() = default;
    // Waits for the model to load; false when it cannot be used.
    virtual bool usable() = 0;
    virtual EngineResult<CtcPosteriors> posteriors(const std::vector<std::int16_t> &pcm16kMono) = 0;
    virtual CtcVocabulary vocabulary() const = 0;
    virtual double framesPerSecond() const = 0;
};

// Transcription of English speech in 16 kHz mono PCM, with no checks of its
// own (see TranscribingRecognizer). Thread-safe.
class SpeechTranscriber
{
public:
    virtual ~SpeechTranscriber() = default;
    // Waits for the model to load; false when it cannot be used.
    virtual bool usable() = 0;
    virtual EngineResult<std::string> transcribe(const std::vector<std::int16_t> &pcm16kMono) = 0;
};

} // namespace koutou
