#pragma once

#include <string>

namespace koutou {

// A speakable text with the words the letter-to-sound rules read wrongly
// written as they are said: titles before a name ("Mr. Zhang" is "Mister
// Jahng", not a sentence that ends after "Mister"), "No." before a number,
// and the Chinese names and words that lessons for Chinese learners are full
// of ("yuan" is said "yoo-AHN", "Li" is "Lee"). Everything else is kept as
// it was.
std::string spokenWords(const std::string &speakable);

} // namespace koutou
