#pragma once

#include <string>
#include <vector>

namespace koutou::neural {

// A recogniser's decoding can fall into a loop and say again what it has
// already said: the whole sentence once more, a phrase twice in the
// middle, or the start of the sentence again where its tokens ran out.
// These cut such repeats out of a transcript's words (whitespace-separated,
// with their punctuation), comparing words by their letters and digits
// alone (case and punctuation aside):
// - a run of three or more words right after the same run, anywhere;
// - a sentence of one or more words right after the same sentence;
// - a word said a third time or more in a row (kept once);
// - an unfinished last sentence that starts the sentence before it again
//   (two or more words, no closing mark).
// The first copy stays with its punctuation.
std::vector<std::string> withoutRepeats(std::vector<std::string> words);

// The same on a transcript's text; text without repeats comes back as it
// was.
std::string withoutRepeats(const std::string &text);

// The most tokens a transcript of `speechSeconds` of speech may take: about
// four tokens are spoken a second, fast speech six; a decoding loop stops
// there.
int maxTranscriptTokens(double speechSeconds);

// Seconds from the first to the last stretch of 20 ms of 16 kHz mono PCM
// within 20 dB of its loudest one (and above a floor of near silence):
// how long the speech lasts, without the quiet or steady low noise around
// it.
double speechSeconds(const std::vector<short> &pcm16kMono);

} // namespace koutou::neural
