#include "ReadingFluency.h"

#include <algorithm>
#include <cmath>

namespace koutou {

namespace {

constexpr double kFluentPhonesPerSecond = 8.0;
constexpr double kSlowPhonesPerSecond = 3.0;
constexpr double kLongPauseSeconds = 0.3;
constexpr double kPausePenalty = 1.5; // per share of the reading spent in long pauses
constexpr double kMaxPausePenalty = 0.6;
constexpr double kReadWordScore = 60.0; // a word scoring this counts as fully read

} // namespace

int readingFluency(const std::vector<TimedWord> &words, double framesPerSecond)
{
    int phones = 0;
    int first = -1;
    int last = -1;
    int previousEnd = -1;
    int longPauseFrames = 0;
    const int longPause = static_cast<int>(std::lround(kLongPauseSeconds * framesPerSecond));
    // Only words that were really read count as read: a word aligned to
    // the wrong speech does not make the reading fluent.
    double coverage = 0;
    for (const TimedWord &word : words) {
        coverage += std::clamp(word.score / kReadWordScore, 0.0, 1.0);
        if (word.firstFrame < 0) {
            continue;
        }
        phones += word.phones;
        if (first < 0) {
            first = word.firstFrame;
        }
        last = word.lastFrame;
        if (previousEnd >= 0) {
            const int gap = word.firstFrame - previousEnd - 1;
            if (gap >= longPause) {
                longPauseFrames += gap;
            }
        }
        previousEnd = word.lastFrame;
    }
    if (first < 0 || words.empty() || framesPerSecond <= 0) {
        return 0;
    }
    const int span = last - first + 1;
    const double speakingSeconds = std::max(span - longPauseFrames, 1) / framesPerSecond;
    const double rate = phones / speakingSeconds;
    double rateScore = 100.0;
    if (rate < kSlowPhonesPerSecond) {
        rateScore = 30.0 * rate / kSlowPhonesPerSecond;
    } else if (rate < kFluentPhonesPerSecond) {
        rateScore = 30.0 + 70.0 * (rate - kSlowPhonesPerSecond) /
                               (kFluentPhonesPerSecond - kSlowPhonesPerSecond);
    }
    const double pause = std::min(kMaxPausePenalty, kPausePenalty * double(longPauseFrames) / span);
    const double value = rateScore * (1.0 - pause) * coverage / double(words.size());
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 100.0)));
}

} // namespace koutou
