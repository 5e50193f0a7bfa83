#pragma once

#include "TtsEngine.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace koutou {

// The phoneme symbols a neural voice knows, read from its tokens file (one
// "symbol id" line each; the symbol may be a space).
class VoiceSymbols
{
public:
    static VoiceSymbols fromTokens(const std::string &tokensText);

    bool knows(std::int32_t codePoint) const { return m_known.count(codePoint) != 0; }
    bool empty() const { return m_known.empty(); }

private:
    std::set<std::int32_t> m_known;
};

// An IPA phoneme text (UTF-8, as espeak-ng writes it) as the code points a
// voice reads: what the voice does not know is left out, runs of spaces
// become one and the text is trimmed.
std::vector<std::int32_t> voicePhonemes(const std::string &ipa, const VoiceSymbols &symbols);

// A stretch of a clip with one mouth shape (viseme ids as in the viseme
// list) and its length in samples.
struct VisemeSpan
{
    std::string visemes;
    std::int64_t samples = 0;
};

// The mouth shapes of a voice's phonemes, timed by the voice's own
// durations: `frames` holds one duration per phoneme id the voice read,
// the start symbol, then each phoneme followed by a pad, then the end
// symbol (2n + 3 ids for n phonemes). Diphthongs become one span; stress
// marks belong to the sound after them, length marks, pads and word gaps to
// the sound before them; punctuation is a pause. Empty when the durations do not fit the phonemes.
std::vector<VisemeSpan> voiceVisemeSpans(const std::vector<std::int32_t> &phonemes,
                                         const std::vector<int> &frames, int samplesPerFrame);

// The viseme list of spans: consecutive equal shapes merged, boundaries
// rounded to whole milliseconds so that the durations add up to the clip's
// length in milliseconds.
std::vector<VisemeEntry> visemeEntries(const std::vector<VisemeSpan> &spans, int sampleRate);

} // namespace koutou
