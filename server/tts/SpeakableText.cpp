/*
 * Reduces UTF-8 text to what an English voice can read, in one pass over its characters. Each one
 * is decoded, counted, and then kept, replaced by ASCII or turned into a space; spaces are merged
 * on the way. Invalid UTF-8 or too many characters stops the pass at once, while a text without a
 * letter or digit is refused only at the end.
 */
#include "SpeakableText.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

namespace koutou {

namespace {

// Decodes one UTF-8 sequence at text[pos]; advances pos. Overlong forms,
// surrogates and values above U+10FFFF are invalid.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t &pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        // A lead byte of the form 10xxxxxx, or from 0xF8 up, starts no sequence.
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (pos + length > text.size()) {
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each following byte adds six bits: for C3 A9 the value goes from 3 to 0xE9, which is é.
        value = (value << 6) | (next & 0x3F);
    }
    // The smallest value that needs each length, indexed by that length. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    pos += length;
    return value;
}

// Writes at most three bytes, so it must not be given values above U+FFFF; the caller passes Latin
// letters only.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// What a character becomes: its ASCII text, itself (Latin letters), or a
// space (left out).
std::string_view asciiFor(char32_t c)
{
    // A leading space marks an opening bracket and is merged by the caller with a space already
    // there. An empty result means there is no replacement.
    switch (c) {
    case U'\u2018':
    case U'\u2019':
    case U'\u2032':
        return "'";
    case U'\u201C':
    case U'\u201D':
    case U'\u2033':
        return "\"";
    case U'\u2013':
    case U'\u2014':
    case U'\u2015':
        return ", ";
    case U'\u2026':
        return "... ";
    case U'\u3002':
    case U'\uFF61':
        return ". ";
    case U'\u3001':
    case U'\uFF64':
        return ", ";
    case U'\u300A':
    case U'\u300C':
    case U'\u300E':
    case U'\u3010':
        return " \"";
    case U'\u300B':
    case U'\u300D':
    case U'\u300F':
    case U'\u3011':
        return "\" ";
    default:
        return {};
    }
}

bool isLatinLetter(char32_t c)
{
    // Latin-1 Supplement and Latin Extended-A letters (é, ñ, ü, œ ...).
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

} // namespace

EngineResult<std::string> speakableText(const std::string &input, std::size_t maxCharacters)
{
    using Result = EngineResult<std::string>;
    // No character is shorter than one byte or longer than four.
    if (input.size() > maxCharacters * 4) {
        return Result::failure("text too long: at most " + std::to_string(maxCharacters) +
                               " characters");
    }
    std::string out;
    out.reserve(input.size());
    std::size_t characters = 0;
    bool hasWord = false;
    // Adds no space at the start or after another space, so runs collapse to one.
    auto appendSpace = [&out] {
        if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    };
    for (std::size_t pos = 0; pos < input.size();) {
        const std::optional<char32_t> c = nextCodePoint(input, pos);
        if (!c) {
            return Result::failure("text is not valid UTF-8");
        }
        // Characters that are later left out count towards the limit too.
        if (++characters > maxCharacters) {
            return Result::failure("text too long: at most " + std::to_string(maxCharacters) +
                                   " characters");
        }
        char32_t ch = *c;
        // Full-width ASCII (！ to ～), as Chinese input methods type it; its
        // punctuation is followed by no space, which English needs.
        bool fullWidth = false;
        if (ch >= 0xFF01 && ch <= 0xFF5E) {
            // The block mirrors ASCII from 0x21 on: U+FF21 becomes 0x41, the letter A.
            ch = ch - 0xFF01 + 0x21;
            fullWidth = true;
        }
        if (ch < 0x80) {
            if (ch < 0x20 || ch == 0x7F) {
                // Line breaks and tabs separate words, so dropping them outright would join the
                // words around them.
                appendSpace();
                continue;
            }
            if (ch == ' ') {
                appendSpace();
                continue;
            }
            const auto ascii = static_cast<char>(ch);
            const bool alphanumeric = std::isalnum(static_cast<unsigned char>(ascii)) != 0;
            hasWord = hasWord || alphanumeric;
            out += ascii;
            // "Hello！Tom" becomes "Hello! Tom", while full-width digits stay together as one
            // number.
            if (fullWidth && !alphanumeric) {
                appendSpace();
            }
        } else if (isLatinLetter(ch)) {
            hasWord = true;
            appendUtf8(out, ch);
        } else if (const std::string_view ascii = asciiFor(ch); !ascii.empty()) {
            // "say《Hi》" becomes "say "Hi"", and a space already before the bracket is not doubled.
            if (ascii.front() == ' ') {
                appendSpace();
                out += ascii.substr(1);
            } else {
                out += ascii;
            }
        } else {
            // A run of unreadable characters leaves one space: "red苹果apple" becomes "red apple".
            appendSpace();
        }
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    // Punctuation alone, such as "?!", ends here.
    if (!hasWord) {
        return Result::failure("no English text to speak");
    }
    return Result::success(std::move(out));
}

} // namespace koutou
