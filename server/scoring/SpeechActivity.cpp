#include "SpeechActivity.h"

#include <algorithm>
#include <cmath>

namespace koutou {

namespace {

constexpr std::size_t kFrame = 160; // 10 ms at 16 kHz
constexpr double kAboveQuietDb = 15.0;
constexpr double kFloorDb = -55.0; // dB below full scale

} // namespace

SpeechActivity speechActivity(const std::vector<std::int16_t> &pcm16k)
{
    SpeechActivity activity;
    std::vector<double> levels;
    levels.reserve(pcm16k.size() / kFrame);
    for (std::size_t start = 0; start + kFrame <= pcm16k.size(); start += kFrame) {
        double mean = 0;
        for (std::size_t i = start; i < start + kFrame; ++i) {
            mean += pcm16k[i];
        }
        mean /= kFrame;
        double energy = 0;
        for (std::size_t i = start; i < start + kFrame; ++i) {
            const double centred = (pcm16k[i] - mean) / 32768.0;
            energy += centred * centred;
        }
        levels.push_back(10.0 * std::log10(energy / kFrame + 1e-12));
    }
    activity.frames = static_cast<int>(levels.size());
    if (levels.empty()) {
        return activity;
    }
    std::vector<double> sorted = levels;
    const auto tenth = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 10);
    std::nth_element(sorted.begin(), tenth, sorted.end());
    const double threshold = std::max(*tenth + kAboveQuietDb, kFloorDb);
    activity.speechFrames = static_cast<int>(std::count_if(
        levels.begin(), levels.end(), [&](double level) { return level > threshold; }));
    return activity;
}

} // namespace koutou
