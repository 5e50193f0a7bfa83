/*
 * Reduces text to a plain form in which variants of one phrase compare equal, and detects Chinese
 * characters. plain swaps typographic marks and spacing for ASCII ones; key starts from plain and
 * adds lower case, single spaces and stripped edges. plain and hasChinese step through the text
 * with decodeAt, whose length is at least 1, so malformed UTF-8 cannot stall them.
 */
#include "TextNormaliser.h"

#include <array>
#include <cctype>
#include <utility>

namespace koutou {

namespace {

// The space is included so that key can strip a mixed edge such as "- " in one loop.
bool isEdgePunctuation(char c)
{
    switch (c) {
    case '.':
    case ',':
    case '!':
    case '?':
    case ';':
    case ':':
    case '"':
    case '\'':
    case '(':
    case ')':
    case '-':
    case ' ':
        return true;
    default:
        return false;
    }
}

// The code point starting at text[i] and its length in bytes (1 for bytes
// that do not start a valid sequence).
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    if (i + length > text.size()) {
        return {lead, 1};
    }
    // The lead byte's payload bits come first, then six from each further byte. For C3 A9: 0xC3 &
    // 0x1F is 3, and (3 << 6) | 0x29 is 0xE9, "é".
    char32_t cp = length == 1   ? lead
                  : length == 2 ? (lead & 0x1F)
                  : length == 3 ? (lead & 0x0F)
                                : (lead & 0x07);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return {lead, 1};
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    return {cp, length};
}

} // namespace

std::string TextNormaliser::plain(std::string_view text)
{
    std::string out;
    // No replacement is longer than its source, as the ellipsis takes three bytes and becomes
    // three dots, so this is enough room.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto [cp, length] = decodeAt(text, i);
        switch (cp) {
        case U'\u2018':
        case U'\u2019':
        case U'\u201A':
        case U'\u2032':
        case U'\uFF07':
            out += '\'';
            break;
        case U'\u201C':
        case U'\u201D':
        case U'\u201E':
        case U'\uFF02':
            out += '"';
            break;
        case U'\u2010':
        case U'\u2011':
        case U'\u2013':
        case U'\u2014':
            out += '-';
            break;
        case U'\u00A0':
        case U'\u3000':
        case U'\t':
        case U'\r':
        case U'\n':
            out += ' ';
            break;
        case U'\u2026':
            out += "...";
            break;
        default:
            // Copies the source bytes, so cp need not be encoded back to UTF-8.
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::string TextNormaliser::key(std::string_view text)
{
    const std::string flat = plain(text);
    std::string out;
    bool space = false;
    for (char c : flat) {
        if (c == ' ') {
            // A space is only noted here and written before the next character, so runs shrink to
            // one and outer ones vanish: "  Look   UP " becomes "look up".
            space = !out.empty();
            continue;
        }
        if (space) {
            out += ' ';
            space = false;
        }
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Only the edges are stripped: "don't" keeps its apostrophe, and text made up only of such
    // punctuation gives an empty key.
    std::size_t begin = 0;
    std::size_t end = out.size();
    while (begin < end && isEdgePunctuation(out[begin])) {
        ++begin;
    }
    while (end > begin && isEdgePunctuation(out[end - 1])) {
        --end;
    }
    return out.substr(begin, end - begin);
}

bool TextNormaliser::hasChinese(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto [cp, length] = decodeAt(text, i);
        // These are the main block of Chinese characters and its Extension A, so Chinese
        // punctuation alone does not count. A malformed byte decodes to at most 0xFF and cannot
        // match.
        if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF)) {
            return true;
        }
        i += length;
    }
    return false;
}

} // namespace koutou
