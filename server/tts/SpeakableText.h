#pragma once

#include "EngineResult.h"

#include <cstddef>
#include <string>

namespace koutou {

// The part of a text that the English voices can read: typographic and
// full-width punctuation becomes its ASCII form, letters with accents stay,
// and what English speech cannot say (Chinese, emoji, symbols) is left out.
// Fails on text that is not UTF-8, that has more than maxCharacters
// characters, or that keeps no letter or digit.
EngineResult<std::string> speakableText(const std::string &input, std::size_t maxCharacters);

} // namespace koutou
