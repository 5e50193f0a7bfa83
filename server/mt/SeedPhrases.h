#pragma once

#include "PhraseTable.h"

namespace koutou {

struct SeedData;

// Every English text of the seed content with its Chinese: the lines of all
// scenes, and of every course unit its title, words, sentences and dialog
// lines (the speaker's name taken off both sides).
PhraseTable phraseTableOf(const SeedData &seed);

} // namespace koutou
