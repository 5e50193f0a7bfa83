#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Helpers for the UTF-8 texts of requests (the JSON parser has already
// checked that they are valid UTF-8).
namespace koutou::utf8 {

// Number of code points.
std::size_t length(std::string_view text);

// Whether the text holds a control character (below U+0020, or DEL);
// line breaks and tabs count when allowLineBreaks is false.
bool hasControl(std::string_view text, bool allowLineBreaks);

// The text without leading and trailing ASCII white space.
std::string_view trim(std::string_view text);

// At most maxCodePoints code points of the text, cut at a code point border.
std::string truncate(std::string_view text, std::size_t maxCodePoints);

} // namespace koutou::utf8
