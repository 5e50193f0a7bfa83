#pragma once

#include <cstddef>
#include <string>

namespace koutou {

struct SphinxModel;

// The vocabulary of recognition: the pronouncing dictionary's entries (all
// pronunciations) of the language model's most likely words, as the text
// of a dictionary file. Everyday speech lies almost wholly within the
// ten thousand most likely words, and a decoder that searches only them is
// about twice as fast as one searching the model's whole vocabulary, and
// confuses fewer words. Empty when the models cannot be read.
std::string recognitionDictionary(const SphinxModel &model, std::size_t words);

} // namespace koutou
