#pragma once

#include <vector>

namespace koutou {

// One word of a reading as its fluency sees it.
struct TimedWord
{
    int firstFrame = -1; // where the word was found; -1 when it was not
    int lastFrame = -1;
    int phones = 1;   // phones the word has
    double score = 0; // how well it was read, 0-100
};

// The fluency of a reading, 0-100: the speaking rate (phones a second over
// the span from the first word found to the last, long pauses between words
// left out: 8 or more a second is fluent, under 3 slow), lowered by the
// share of the span spent in pauses of 0.3 s or more and by the words not
// really read (a word counts as read in full from a score of 60). 0 when no
// word was found.
int readingFluency(const std::vector<TimedWord> &words, double framesPerSecond);

} // namespace koutou
