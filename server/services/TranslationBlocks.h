#pragma once

#include "PhotoReader.h"

#include <vector>

namespace koutou {

// The text blocks of a photo to translate: one per line of text, and one per
// speaker's turn in a printed dialog ("Tom: Good morning, Amy. How" + "are
// you?" is one block), so that each block's translation is of one line or
// one turn, never of several speakers at once.
std::vector<TextBox> translationBlocks(const PhotoText &text);

} // namespace koutou
