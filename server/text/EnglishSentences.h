#pragma once

#include <string>
#include <vector>

namespace koutou {

// Running English text split into sentences after ".", "!" and "?", not
// after abbreviations ("Mr.", "e.g."), initials ("J. Smith") or inside
// numbers ("3.5"). A "." splits only before what can start a sentence.
class EnglishSentences
{
public:
    // The sentences with their own spacing and punctuation, in order; text
    // after the last sentence end is a sentence too.
    static std::vector<std::string> split(const std::string &text);
};

} // namespace koutou
