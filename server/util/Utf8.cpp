/*
 * Counts, checks and cuts UTF-8 text byte by byte, without decoding it. This works because the
 * bytes of a multi-byte character are 0x80 or above and cannot be taken for ASCII spaces or
 * control characters. Counts are right only for valid UTF-8.
 */
#include "Utf8.h"

namespace koutou::utf8 {
namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::size_t length(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text) {
        if (!isContinuation(static_cast<unsigned char>(c))) {
            ++count;
        }
    }
    return count;
}

bool hasControl(std::string_view text, bool allowLineBreaks)
{
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (allowLineBreaks && (c == '\n' || c == '\t' || c == '\r')) {
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// The result points into the caller's text and must not outlive it.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string truncate(std::string_view text, std::size_t maxCodePoints)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) {
            // Cuts at the start of the first character too many, so the last one kept has its
            // continuation bytes: "éa" cut to 1 keeps both bytes of é.
            if (count == maxCodePoints) {
                return std::string(text.substr(0, i));
            }
            ++count;
        }
    }
    return std::string(text);
}

} // namespace koutou::utf8
