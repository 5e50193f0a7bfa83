#pragma once

#include <optional>
#include <string>
#include <vector>

namespace koutou {

// How a number written in digits is read aloud, as dictionary words:
// "42" -> forty two, "3.5" -> three point five, "21st" -> twenty first,
// "1999" -> nineteen ninety nine, "7:30" -> seven thirty, "50%" -> fifty
// percent. Empty when the token is not such a number.
std::optional<std::vector<std::string>> numberWords(const std::string &token);

} // namespace koutou
