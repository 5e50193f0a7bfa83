#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koutou::base64 {

// Standard alphabet (RFC 4648), with padding, no line breaks.
std::string encode(const std::uint8_t *data, std::size_t size);
std::string encode(const std::vector<std::uint8_t> &bytes);

// Strict decoding of the standard alphabet. Padding may be left out; any
// other character (white space included), a misplaced "=" or a dangling
// final character makes the text invalid.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

} // namespace koutou::base64
