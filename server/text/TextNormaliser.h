#pragma once

#include <string>
#include <string_view>

namespace koutou {

// The forms of English text the translator compares: typographic quotes and
// dashes made plain, and a key form for looking sentences up.
class TextNormaliser
{
public:
    // Curly quotes, long dashes and special spaces become ASCII.
    static std::string plain(std::string_view text);
    // Lower case, single spaces, no punctuation or spaces at either end:
    // "  Good  Morning! " and "good morning" share the key "good morning".
    static std::string key(std::string_view text);
    // Whether the UTF-8 text holds any Chinese character.
    static bool hasChinese(std::string_view text);
};

} // namespace koutou
