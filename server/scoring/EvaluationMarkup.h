#pragma once

#include "PronunciationScoring.h"
#include "ReferenceText.h"

#include <string>
#include <vector>

namespace koutou {

// Colours of the word grades in the evaluation markup.
inline constexpr const char *kGoodColour = "#00ac73";
inline constexpr const char *kFairColour = "#faad14";
inline constexpr const char *kPoorColour = "#ff4d4f";

// The reference as the learner wrote it, each word in its grade's colour:
// "[color=#00ac73]Good[/color] [color=#ff4d4f]morning[/color]!". A token
// with several spoken words ("1999") takes the mean of their scores;
// punctuation stays outside the tags. wordScores has one entry per spoken
// word of the tokens, in order.
std::string evaluationMarkup(const std::vector<ReferenceToken> &tokens,
                             const std::vector<WordScore> &wordScores);

} // namespace koutou
