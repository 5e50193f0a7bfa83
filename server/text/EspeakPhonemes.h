#pragma once

#include <string>
#include <string_view>

namespace koutou {

// What one phoneme of espeak-ng's English voices means to the mouth and to
// the recogniser's dictionary.
struct PhonemeInfo
{
    // Viseme ids of the 22-viseme scheme, several separated by single
    // spaces for diphthongs and r-coloured vowels ("4 6" for eI).
    std::string_view visemes;
    // The same sound in the recogniser's phone set (ARPAbet, upper case,
    // several separated by spaces); empty for pauses.
    std::string_view arpabet;
    // False when the name was not in the table and the entry is a guess.
    bool known = true;
};

// Looks up an espeak-ng phoneme mnemonic ("oU", "tS", "_:"). Stress marks
// (' , %) are ignored; an unknown name falls back to a guess from its
// first character (a pause when even that fails).
PhonemeInfo espeakPhoneme(std::string_view mnemonic);

bool isEspeakPause(std::string_view mnemonic);

} // namespace koutou
