#pragma once

#include <string>

namespace koutou {

// A pronunciation in the recogniser's phones (ARPAbet, "HH AH L OW") for a
// word the dictionary lacks, from espeak-ng's letter-to-sound rules; empty
// when it has none.
std::string letterToSound(const std::string &word);

} // namespace koutou
