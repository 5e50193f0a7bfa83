#pragma once

#include "OcrNoiseFilter.h"

#include <string>
#include <vector>

namespace koutou {

// Mends the misreads that printed English most often suffers, word by word in
// the context of its line: a capital "I" read as "|", "l" or "1" ("l like",
// "lam fine"), "l" and "I" swapped at a word start ("Iittle", "lt"), words
// run together ("mea book"), a lower-case "c", "o", "s" ... read as a capital
// inside a sentence ("our Class"), and digits read for look-alike letters
// ("900d"). A word is only changed into a word of the built-in glossary, and
// only when it is not an English word as read.
class OcrWordRepair
{
public:
    // words: one line in reading order; previous: the last word of the lines
    // above in the same block ("" at its start), for telling a sentence start.
    static void repairLine(std::vector<OcrNoiseFilter::Word> &words, const std::string &previous);

    // Whether a lower-case word is English: in the glossary, or a plural, past
    // or -ing form, comparative or adverb of a glossary word.
    static bool isKnown(const std::string &lowerWord);
};

} // namespace koutou
