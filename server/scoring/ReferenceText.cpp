/*
 * Splits a reference sentence at whitespace and works out what a reader says for each piece.
 * referenceTokens peels the punctuation off both ends, then looks for an abbreviation with its
 * period, and otherwise hands the word to spokenWords, which tries it as a number before cutting
 * it into parts. The written form is kept beside the lower-case spoken words.
 */
#include "ReferenceText.h"

#include "NumberWords.h"

#include <array>
#include <cctype>
#include <sstream>

namespace koutou {

namespace {

// A "$" belongs to the word only in front ("$5") and a "%" only at the end ("50%"); elsewhere at
// the edges they are punctuation.
bool isWordByte(char c, bool atStart)
{
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || u >= 0x80) { // letters of other scripts count as letters
        return true;
    }
    return atStart ? c == '$' : c == '%';
}

std::string withoutBrackets(std::string text)
{
    for (char &c : text) {
        if (c == '[') {
            c = '(';
        } else if (c == ']') {
            c = ')';
        }
    }
    return text;
}

std::string lowerAscii(std::string text)
{
    for (char &c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Typographic apostrophes (U+2019) as ASCII ones.
std::string plainApostrophes(std::string text)
{
    // Three UTF-8 bytes become one, so the search resumes at the new apostrophe and cannot match
    // it again.
    const std::string curly = "\xE2\x80\x99";
    for (std::size_t at = text.find(curly); at != std::string::npos; at = text.find(curly, at)) {
        text.replace(at, curly.size(), "'");
    }
    return text;
}

// How a few written abbreviations are said; empty for any other word.
std::vector<std::string> abbreviation(const std::string &written)
{
    static constexpr std::array<std::pair<const char *, const char *>, 6> kAbbreviations = {{
        {"dr.", "doctor"},
        {"mr.", "mister"},
        {"mrs.", "missus"},
        {"ms.", "miss"},
        {"&", "and"},
        {"st.", "street"},
    }};
    // The table is in lower case, and its periods are part of the key: "Dr." is found, "Dr" is
    // not.
    const std::string word = lowerAscii(written);
    for (const auto &[shortForm, spoken] : kAbbreviations) {
        if (word == shortForm) {
            return {spoken};
        }
    }
    return {};
}

std::vector<std::string> spokenWords(const std::string &written)
{
    const std::string word = lowerAscii(plainApostrophes(written));
    // The whole word is tried first, because the split below drops "$" and "%" and cuts at periods
    // and commas.
    if (std::optional<std::vector<std::string>> number = numberWords(word)) {
        return *number;
    }
    if (std::vector<std::string> said = abbreviation(word); !said.empty()) {
        return said;
    }
    std::vector<std::string> words;
    std::string current;
    auto flush = [&] {
        // Apostrophes at the ends are quotes, not part of the word.
        while (!current.empty() && current.front() == '\'') {
            current.erase(0, 1);
        }
        while (!current.empty() && current.back() == '\'') {
            current.pop_back();
        }
        // Separators in a row, or a part of apostrophes only, leave nothing to add.
        if (!current.empty()) {
            if (std::optional<std::vector<std::string>> number = numberWords(current)) {
                words.insert(words.end(), number->begin(), number->end());
            } else {
                words.push_back(current);
            }
        }
        current.clear();
    };
    for (const char c : word) {
        const auto u = static_cast<unsigned char>(c);
        // Inner apostrophes stay, so "don't" is one word while "well-known" gives "well" and
        // "known".
        if (std::isalnum(u) || u >= 0x80 || c == '\'') {
            current += c;
        } else {
            flush(); // hyphens, slashes, periods of abbreviations ("U.S.")
        }
    }
    // The last part has no separator after it to flush it.
    flush();
    return words;
}

} // namespace

std::vector<ReferenceToken> referenceTokens(const std::string &reference)
{
    std::vector<ReferenceToken> tokens;
    std::istringstream stream(reference);
    for (std::string piece; stream >> piece;) {
        piece = withoutBrackets(piece);
        std::size_t begin = 0;
        while (begin < piece.size() && !isWordByte(piece[begin], true)) {
            ++begin;
        }
        std::size_t end = piece.size();
        // Stops at begin, so a piece without word bytes ends with begin == end.
        while (end > begin && !isWordByte(piece[end - 1], false)) {
            --end;
        }
        ReferenceToken token;
        if (begin == end) {
            token.before = piece; // punctuation alone
            // "&" alone is a word.
            if (piece == "&") {
                token.before.clear();
                token.word = piece;
                token.spoken = {"and"};
            }
            tokens.push_back(std::move(token));
            continue;
        }
        token.before = piece.substr(0, begin);
        token.word = piece.substr(begin, end - begin);
        token.after = piece.substr(end);
        // Abbreviations keep their period in the lookup ("Mr.").
        if (!token.after.empty() && token.after.front() == '.') {
            token.spoken = abbreviation(token.word + '.');
        }
        if (token.spoken.empty()) {
            token.spoken = spokenWords(token.word);
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

} // namespace koutou
