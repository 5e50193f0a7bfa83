/*
 * Cuts English text into sentences in one pass. split gathers characters in current and, at an end
 * mark, weighs the word before it and the text after it to decide whether to cut. Where it does
 * not cut, the text stays in current and joins what follows, so only spacing around sentences is
 * lost.
 */
#include "EnglishSentences.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

namespace koutou {

namespace {

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool isLetter(char c)
{
    return isUpper(c) || (c >= 'a' && c <= 'z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Expects the word without its final mark and tests only its trailing run of letters and dots:
// "(Mr" is looked up as "mr", and "e.g" keeps its inner dot. A word ending in a digit leaves an
// empty stem, which is not in the list.
bool isAbbreviation(std::string_view word)
{
    static const std::set<std::string, std::less<>> abbreviations{
        "mr",  "mrs", "ms",  "dr", "prof", "st",     "mt",  "jr",  "sr", "vs",  "etc", "e.g",
        "i.e", "a.m", "p.m", "no", "fig",  "approx", "u.s", "u.k", "co", "ltd", "inc"};
    std::size_t start = word.size();
    while (start > 0 && (isLetter(word[start - 1]) || word[start - 1] == '.')) {
        --start;
    }
    const std::string_view stem = word.substr(start);
    if (stem.size() == 1 && isUpper(stem[0])) {
        return true; // an initial: "J. Smith"
    }
    std::string lowered(stem);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return abbreviations.count(lowered) > 0;
}

std::string trimmed(const std::string &text)
{
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return {};
    }
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

} // namespace

std::vector<std::string> EnglishSentences::split(const std::string &text)
{
    std::vector<std::string> sentences;
    std::string current;
    auto finish = [&] {
        std::string sentence = trimmed(current);
        if (!sentence.empty()) {
            sentences.push_back(std::move(sentence));
        }
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        current += c;
        ++i;
        if (c != '.' && c != '!' && c != '?') {
            continue;
        }
        // The word is taken before closing marks are added below, and without the mark just read:
        // "Hello Mr." gives "Mr".
        const std::size_t space = current.find_last_of(" \t\r\n");
        const std::size_t wordStart = space == std::string::npos ? 0 : space + 1;
        const std::string lastWord = current.substr(wordStart, current.size() - wordStart - 1);
        // Further marks and closing quotes or brackets belong to the sentence they end, as in
        // "(Really?!)", so they are taken in before looking at what follows.
        while (i < text.size() && (text[i] == '.' || text[i] == '!' || text[i] == '?' ||
                                   text[i] == '"' || text[i] == '\'' || text[i] == ')')) {
            current += text[i];
            ++i;
        }
        if (i < text.size() && !isSpace(text[i])) {
            continue; // "3.5", "e.g.x", "U.S.A"
        }
        // This only looks ahead. i stays put, so the spaces go into current next, where they
        // remain as a gap or are trimmed after a cut.
        std::size_t next = i;
        while (next < text.size() && isSpace(text[next])) {
            ++next;
        }
        if (next >= text.size()) {
            break;
        }
        // Only a full stop is in doubt; "!" and "?" cut before whatever follows the spacing. A
        // byte with its top bit set starts a non-ASCII character, such as a curly quote, and is
        // accepted as a sentence start.
        if (c == '.') {
            const char following = text[next];
            const bool startsSentence = isUpper(following) || isDigit(following) ||
                                        following == '"' || following == '\'' || following == '(' ||
                                        (static_cast<unsigned char>(following) & 0x80) != 0;
            if (!startsSentence || isAbbreviation(lastWord)) {
                continue;
            }
        }
        finish();
    }
    finish();
    return sentences;
}

} // namespace koutou
