#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace koutou {

// The letters of a word that spell one of its sounds: [first, first + count).
struct LetterSpan
{
    std::size_t first = 0;
    std::size_t count = 0;
    bool operator==(const LetterSpan &other) const = default;
};

// The word's letters (lower case) cut into the spans that spell its phones
// (ARPAbet, "TH IH NG K"), in order and covering every letter: each phone
// takes one of its usual spellings ("th", "igh", "ck"); a silent letter
// ("e" of "make", "k" of "knee") joins the sound before it (the first sound
// when it starts the word), and a phone without letters of its own ("S" of
// the x in "box") shares its neighbour's. Without phones, one span per
// letter.
std::vector<LetterSpan> soundSpans(const std::string &word, const std::vector<std::string> &phones);

// The same, with the phone each span spells (`phoneOfSpan`, one per span,
// its name without stress: "TH"; "" for a span of no phone of its own).
std::vector<LetterSpan> soundSpans(const std::string &word, const std::vector<std::string> &phones,
                                   std::vector<std::string> *phoneOfSpan);

// The same with the word's phones from espeak-ng's pronunciation.
std::vector<LetterSpan> soundSpans(const std::string &word);

} // namespace koutou
