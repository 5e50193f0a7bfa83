#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace koutou {

// One piece of an English sentence: a word ("don't", "well-known"), a
// number ("3.5", "7th"), one punctuation mark, or a run of anything else
// (Chinese, emoji), which passes through translation untouched.
struct Token
{
    enum class Kind
    {
        Word,
        Number,
        Punctuation,
        Other
    };
    Kind kind = Kind::Word;
    std::string text;
    std::string lower;
    bool spaceBefore = false;

    bool isWord() const { return kind == Kind::Word; }
    bool is(std::string_view word) const { return kind == Kind::Word && lower == word; }
};

class EnglishTokens
{
public:
    // Splits plain text (see TextNormaliser::plain) into tokens.
    static std::vector<Token> split(std::string_view text);
    // Contractions written out: "don't" -> "do not", "I'm" -> "I am",
    // "can't" -> "can not", "it's" -> "it is"; a possessive "Tom's" stays.
    static std::vector<Token> expandContractions(const std::vector<Token> &tokens);
};

} // namespace koutou
