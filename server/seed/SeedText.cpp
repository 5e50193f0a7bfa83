/*
 * Validates and takes apart short content strings with pure functions that share no state. Only
 * hasChinese decodes UTF-8, through nextCodePoint; the other functions go byte by byte, which
 * suits UTF-8 because an ASCII separator can't occur inside a multi-byte character. The checks
 * stop at the first byte that breaks their rule, and the splitters return fresh strings that don't
 * refer to the input.
 */
#include "SeedText.h"

#include <cstdint>

namespace koutou::seedtext {

namespace {

// Decodes the next code point of a UTF-8 text, or returns 0xFFFD for a
// broken sequence (and skips one byte).
char32_t nextCodePoint(std::string_view text, std::size_t &pos)
{
    // A plain char may be signed, so the cast keeps bytes from 0x80 up positive for the masks and
    // comparisons.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // Each continuation byte adds six bits: E4 B8 AD starts as 4, becomes 0x138 and ends as
    // 0x4E2D.
    for (int i = 1; i <= extra; ++i) {
        // A cut-off or broken sequence skips only its lead byte, so the caller's loop still
        // advances and a valid character right after it is decoded.
        if (pos + i >= text.size() || (byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

// Chinese punctuation such as U+3002 lies outside these ranges, so punctuation alone doesn't count
// as Chinese.
bool isIdeograph(char32_t cp)
{
    return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
           (cp >= 0x20000 && cp <= 0x2A6DF) || (cp >= 0xF900 && cp <= 0xFAFF);
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool hasChinese(std::string_view utf8)
{
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (isIdeograph(nextCodePoint(utf8, pos)))
            return true;
    }
    return false;
}

bool isPracticeEnglish(std::string_view text)
{
    bool letter = false;
    for (char c : text) {
        // Bytes of non-ASCII characters fail on either kind of char: negative when signed, above
        // 0x7E when unsigned.
        if (c < 0x20 || c > 0x7E || c == '[' || c == ']')
            return false;
        letter = letter || isAsciiLetter(c);
    }
    return letter;
}

bool isSceneId(std::string_view id)
{
    // The empty test must come first, since front() and back() are undefined on an empty view.
    if (id.empty() || id.front() == '-' || id.back() == '-')
        return false;
    for (char c : id) {
        if (!((c >= 'a' && c <= 'z') || isAsciiDigit(c) || c == '-'))
            return false;
    }
    return true;
}

bool isLevelOrUnitId(std::string_view id)
{
    if (id.empty() || !isAsciiLetter(id.front()) || id.back() == ' ')
        return false;
    for (char c : id) {
        if (!(isAsciiLetter(c) || isAsciiDigit(c) || c == ' '))
            return false;
    }
    return true;
}

std::string trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

RoleSplit splitRole(std::string_view line)
{
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return {{}, trim(line)};
    return {trim(line.substr(0, colon)), trim(line.substr(colon + 1))};
}

std::vector<std::string> splitVoiceId(std::string_view voiceId)
{
    // Starting with one empty part makes n separators give n + 1 parts, so even an empty id yields
    // one.
    std::vector<std::string> parts(1);
    for (char c : voiceId) {
        if (c == '#')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

std::string stripMarkup(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '[') {
            const auto close = text.find(']', pos);
            // A "[" that is never closed is ordinary text: "a[b" comes back unchanged.
            if (close == std::string_view::npos) {
                out.append(text.substr(pos));
                break;
            }
            pos = close + 1;
            continue;
        }
        out.push_back(text[pos++]);
    }
    return out;
}

} // namespace koutou::seedtext
