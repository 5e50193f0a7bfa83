/*
 * Turns IPA text into the code points a neural voice reads, and the voice's frame counts back into
 * timed mouth shapes. The symbols parsed from the tokens text filter the IPA first. The phoneme
 * list that results has to reach voiceVisemeSpans unchanged, because phonemes and frame counts are
 * paired by position alone. Spans stay in samples, and visemeEntries goes over to milliseconds
 * only at the end, so rounding errors do not build up.
 */
#include "VoicePhonemes.h"

#include "VisemeTimeline.h"

#include <array>
#include <sstream>
#include <string_view>

namespace koutou {

namespace {

// Decodes UTF-8 leniently: a sequence cut short at the end stops the decoding, and what came
// before it is kept. The bytes C9 99 give (0x09 << 6) | 0x19 = 0x259, which is ə.
std::vector<std::int32_t> codePoints(std::string_view text)
{
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::int32_t value = lead;
        if (lead >= 0xF0) {
            extra = 3;
            value = lead & 0x07;
        } else if (lead >= 0xE0) {
            extra = 2;
            value = lead & 0x0F;
        } else if (lead >= 0xC0) {
            extra = 1;
            value = lead & 0x1F;
        } else if (lead >= 0x80) {
            ++i; // a stray continuation byte
            continue;
        }
        if (i + extra >= text.size()) {
            break; // cut short
        }
        for (int k = 1; k <= extra; ++k) {
            value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(value);
        i += 1 + extra;
    }
    return out;
}

struct Sound
{
    std::u32string_view ipa;
    std::string_view visemes;
};

// Viseme ids: 0 silence; 1 æ ə ʌ; 2 ɑ; 3 ɔ; 4 ɛ ʊ; 5 ɝ; 6 j i ɪ; 7 w u; 8 o;
// 9 aʊ; 10 ɔɪ; 11 aɪ; 12 h; 13 ɹ; 14 l; 15 s z; 16 ʃ tʃ dʒ ʒ; 17 ð; 18 f v;
// 19 d t n θ; 20 k g ŋ; 21 p b m. Longer sounds first.
constexpr std::array kSounds = {
    Sound{U"aɪ", "11"},  Sound{U"aʊ", "9"},    Sound{U"ɔɪ", "10"},   Sound{U"oʊ", "8"},
    Sound{U"əʊ", "8"},   Sound{U"eɪ", "4 6"},  Sound{U"tʃ", "16"},   Sound{U"dʒ", "16"},
    Sound{U"ɪə", "6 1"}, Sound{U"eə", "4 13"}, Sound{U"ʊə", "4 13"}, Sound{U"æ", "1"},
    Sound{U"ə", "1"},    Sound{U"ʌ", "1"},     Sound{U"ɐ", "1"},     Sound{U"a", "1"},
    Sound{U"ɑ", "2"},    Sound{U"ɒ", "2"},     Sound{U"ɔ", "3"},     Sound{U"ɛ", "4"},
    Sound{U"e", "4"},    Sound{U"ʊ", "4"},     Sound{U"ɜ", "5"},     Sound{U"ɚ", "5"},
    Sound{U"ɝ", "5"},    Sound{U"i", "6"},     Sound{U"ɪ", "6"},     Sound{U"ᵻ", "6"},
    Sound{U"j", "6"},    Sound{U"u", "7"},     Sound{U"w", "7"},     Sound{U"o", "8"},
    Sound{U"h", "12"},   Sound{U"ʔ", "12"},    Sound{U"ɹ", "13"},    Sound{U"r", "13"},
    Sound{U"l", "14"},   Sound{U"ɫ", "14"},    Sound{U"s", "15"},    Sound{U"z", "15"},
    Sound{U"ʃ", "16"},   Sound{U"ʒ", "16"},    Sound{U"ð", "17"},    Sound{U"f", "18"},
    Sound{U"v", "18"},   Sound{U"θ", "19"},    Sound{U"t", "19"},    Sound{U"d", "19"},
    Sound{U"n", "19"},   Sound{U"ɾ", "19"},    Sound{U"k", "20"},    Sound{U"ɡ", "20"},
    Sound{U"g", "20"},   Sound{U"ŋ", "20"},    Sound{U"x", "20"},    Sound{U"p", "21"},
    Sound{U"b", "21"},   Sound{U"m", "21"},
};

bool isPause(std::int32_t c)
{
    return c == '.' || c == ',' || c == '?' || c == '!' || c == ';' || c == ':' || c == '-';
}

} // namespace

VoiceSymbols VoiceSymbols::fromTokens(const std::string &tokensText)
{
    VoiceSymbols symbols;
    std::istringstream lines(tokensText);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // "symbol id": the symbol is everything before the last space.
        const std::size_t space = line.rfind(' ');
        if (space == std::string::npos || space + 1 >= line.size()) {
            continue;
        }
        const std::vector<std::int32_t> symbol =
            codePoints(std::string_view(line).substr(0, space));
        // Longer symbols are left out, since voicePhonemes looks the text up one code point at a
        // time. The ids are not kept either.
        if (symbol.size() == 1) {
            symbols.m_known.insert(symbol.front());
        } else if (symbol.empty() && space == 0) {
            // In the line " 3" the only space is at position 0, so the symbol comes out empty and
            // stands for the space itself. With two spaces before the id, the symbol is already a
            // space and takes the branch above.
            symbols.m_known.insert(' ');
        }
    }
    return symbols;
}

std::vector<std::int32_t> voicePhonemes(const std::string &ipa, const VoiceSymbols &symbols)
{
    std::vector<std::int32_t> out;
    for (const std::int32_t c : codePoints(ipa)) {
        const bool space = c == ' ' || c == '\t' || c == '\n';
        if (space) {
            // Looking at the output instead of the input also merges the spaces on both sides of a
            // symbol that was left out.
            if (!out.empty() && out.back() != ' ' && symbols.knows(' ')) {
                out.push_back(' ');
            }
        } else if (symbols.knows(c)) {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

std::vector<VisemeSpan> voiceVisemeSpans(const std::vector<std::int32_t> &phonemes,
                                         const std::vector<int> &frames, int samplesPerFrame)
{
    const std::size_t n = phonemes.size();
    // Two ids in front, two per phoneme and one at the end: 3 phonemes need 9 frame counts. The
    // indices used below stay in range only because of this check.
    if (frames.size() != 2 * n + 3 || samplesPerFrame <= 0) {
        return {};
    }
    const auto samplesOf = [&](std::size_t id) {
        return static_cast<std::int64_t>(frames[id]) * samplesPerFrame;
    };
    // The start symbol and its pad are silence; phoneme i is id 2 + 2i, its
    // pad 3 + 2i; the end symbol is silence.
    std::vector<VisemeSpan> spans{{"0", samplesOf(0) + samplesOf(1)}};
    std::int64_t stress = 0; // a stress mark's time belongs to the sound after it
    std::size_t i = 0;
    while (i < n) {
        const std::int32_t c = phonemes[i];
        std::size_t length = 1;
        std::string_view visemes;
        // The first match wins, so a pair must stand in kSounds before its first letter alone:
        // "aɪ" gives one span of shape 11, while an earlier "a" would give 1 and then 6.
        for (const Sound &sound : kSounds) {
            const std::size_t k = sound.ipa.size();
            if (i + k > n) {
                continue;
            }
            bool match = true;
            for (std::size_t j = 0; j < k && match; ++j) {
                match = phonemes[i + j] == static_cast<std::int32_t>(sound.ipa[j]);
            }
            if (match) {
                visemes = sound.visemes;
                length = k;
                break;
            }
        }
        std::int64_t samples = 0;
        // A pair takes the time of both phonemes and both pads: at i = 0 with length 2 these are
        // ids 2 to 5.
        for (std::size_t j = i; j < i + length; ++j) {
            samples += samplesOf(2 + 2 * j) + samplesOf(3 + 2 * j);
        }
        if (!visemes.empty()) {
            spans.push_back({std::string(visemes), samples + stress});
            stress = 0;
        } else if (isPause(c)) {
            spans.push_back({"0", samples + stress});
            stress = 0;
        } else if (c == U'ˈ' || c == U'ˌ') {
            // Added up, not overwritten, so that two marks in a row both keep their time.
            stress += samples;
        } else {
            // Symbols without an entry in kSounds end up here too, so their time is not lost.
            // There is a span to add to even at the first phoneme, because the list begins with
            // the opening silence.
            spans.back().samples += samples; // length mark, word gap
        }
        i += length;
    }
    // A stress mark with no sound after it leaves its time over; adding it here keeps the sum of
    // the spans equal to all frames times samplesPerFrame.
    spans.push_back({"0", samplesOf(2 * n + 2) + stress});
    return spans;
}

// Rounds the running positions, not the lengths. Two spans of 100 samples at 22050 Hz end at 5 and
// 9 ms and so last 5 and 4 ms; rounding each length by itself would give 5 and 5.
std::vector<VisemeEntry> visemeEntries(const std::vector<VisemeSpan> &spans, int sampleRate)
{
    std::vector<VisemeEntry> entries;
    std::int64_t start = 0;
    for (const VisemeSpan &span : spans) {
        const int begin = clipMilliseconds(start, sampleRate);
        start += span.samples;
        const int end = clipMilliseconds(start, sampleRate);
        // A span too short to move the rounded position gets no entry, but its samples are already
        // in start and so count towards a later one.
        if (end <= begin) {
            continue;
        }
        if (!entries.empty() && entries.back().visemes == span.visemes) {
            entries.back().durationMs += end - begin;
        } else {
            entries.push_back({span.visemes, end - begin});
        }
    }
    return entries;
}

} // namespace koutou
