#pragma once

#include <string>
#include <vector>

namespace koutou {

// One whitespace-separated piece of a reference sentence: the word as
// written, the punctuation around it, and the dictionary words a reader says
// for it ("7th," -> "7th" + "," and seventh). A piece of punctuation alone
// has no spoken words. Square brackets become parentheses, so that the
// evaluation markup holds no stray tag characters.
struct ReferenceToken
{
    std::string before;
    std::string word;
    std::string after;
    std::vector<std::string> spoken;
};

std::vector<ReferenceToken> referenceTokens(const std::string &reference);

} // namespace koutou
