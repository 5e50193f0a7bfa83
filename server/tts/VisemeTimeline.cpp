#include "VisemeTimeline.h"

#include "EspeakPhonemes.h"

#include <algorithm>

namespace koutou {

int clipMilliseconds(std::int64_t samples, int sampleRate)
{
    if (sampleRate <= 0 || samples <= 0) {
        return 0;
    }
    return static_cast<int>((samples * 1000 + sampleRate / 2) / sampleRate);
}

std::vector<VisemeEntry> visemeTimeline(const std::vector<PhonemeMark> &phonemes,
                                        std::int64_t totalSamples, int sampleRate)
{
    struct Span
    {
        std::string visemes;
        std::int64_t start = 0;
    };
    std::vector<Span> spans{{"0", 0}};
    for (const PhonemeMark &mark : phonemes) {
        // Marks after the end (espeak-ng reports the closing pause even when
        // it is not rendered) and out-of-order marks add nothing.
        const std::int64_t start = std::clamp<std::int64_t>(mark.sample, 0, totalSamples);
        if (start >= totalSamples || start < spans.back().start) {
            continue;
        }
        std::string visemes(espeakPhoneme(mark.name).visemes);
        if (visemes == spans.back().visemes) {
            continue;
        }
        if (start == spans.back().start) {
            spans.back().visemes = std::move(visemes);
            // The replaced span may now equal the one before it.
            if (spans.size() > 1 && spans[spans.size() - 2].visemes == spans.back().visemes) {
                spans.pop_back();
            }
            continue;
        }
        spans.push_back({std::move(visemes), start});
    }
    // espeak-ng marks the closing pause itself; the last span runs to the
    // clip's end.
    std::vector<VisemeEntry> entries;
    const int totalMs = clipMilliseconds(totalSamples, sampleRate);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const int begin = clipMilliseconds(spans[i].start, sampleRate);
        const int end =
            i + 1 < spans.size() ? clipMilliseconds(spans[i + 1].start, sampleRate) : totalMs;
        if (end <= begin) {
            continue;
        }
        if (!entries.empty() && entries.back().visemes == spans[i].visemes) {
            entries.back().durationMs += end - begin;
        } else {
            entries.push_back({spans[i].visemes, end - begin});
        }
    }
    return entries;
}

} // namespace koutou
