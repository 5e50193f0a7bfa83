/*
 * Finds the speech in a recording by frame energy and cuts the recording to it. speechActivity
 * makes two passes, since the threshold depends on the levels of all frames; speechWithMargin
 * turns the resulting frame numbers back into samples, so it needs the activity of the same
 * recording.
 */
#include "SpeechActivity.h"

#include <algorithm>
#include <cmath>

namespace koutou {

namespace {

constexpr std::size_t kFrame = SpeechActivity::kSamplesPerFrame; // 10 ms at 16 kHz
constexpr double kAboveQuietDb = 15.0;
constexpr double kFloorDb = -55.0; // dB below full scale

} // namespace

SpeechActivity speechActivity(const std::vector<std::int16_t> &pcm16k)
{
    SpeechActivity activity;
    std::vector<double> levels;
    levels.reserve(pcm16k.size() / kFrame);
    // A last stretch shorter than a frame is left out.
    for (std::size_t start = 0; start + kFrame <= pcm16k.size(); start += kFrame) {
        double mean = 0;
        for (std::size_t i = start; i < start + kFrame; ++i) {
            mean += pcm16k[i];
        }
        // The mean is taken off so that a constant offset in the samples does not count as energy.
        mean /= kFrame;
        double energy = 0;
        for (std::size_t i = start; i < start + kFrame; ++i) {
            const double centred = (pcm16k[i] - mean) / 32768.0;
            energy += centred * centred;
        }
        // The small term keeps a frame of equal samples at -120 dB instead of the logarithm of
        // zero.
        levels.push_back(10.0 * std::log10(energy / kFrame + 1e-12));
    }
    activity.frames = static_cast<int>(levels.size());
    if (levels.empty()) {
        return activity;
    }
    // nth_element reorders its input, and the second pass needs the levels in time order.
    std::vector<double> sorted = levels;
    const auto tenth = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 10);
    std::nth_element(sorted.begin(), tenth, sorted.end());
    // A quiet level of -60 dB puts the threshold at -45; one of -80 would put it at -65, so the
    // floor of -55 holds.
    const double threshold = std::max(*tenth + kAboveQuietDb, kFloorDb);
    for (std::size_t frame = 0; frame < levels.size(); ++frame) {
        if (levels[frame] > threshold) {
            ++activity.speechFrames;
            if (activity.firstSpeechFrame < 0) {
                activity.firstSpeechFrame = static_cast<int>(frame);
            }
            activity.lastSpeechFrame = static_cast<int>(frame);
        }
    }
    return activity;
}

std::vector<std::int16_t> speechWithMargin(const std::vector<std::int16_t> &pcm16k,
                                           const SpeechActivity &activity, int marginFrames)
{
    if (activity.firstSpeechFrame < 0) {
        return pcm16k;
    }
    const auto sampleOf = [&](int frame) {
        // Negative frames become 0 before the cast, which would wrap them to huge values.
        return std::clamp<std::size_t>(static_cast<std::size_t>(std::max(frame, 0)) * kFrame, 0,
                                       pcm16k.size());
    };
    const std::size_t begin = sampleOf(activity.firstSpeechFrame - marginFrames);
    // The last speech frame is included, hence the 1: speech in frames 40 to 99 with a margin of
    // 30 keeps samples 1600 to 20800, the end excluded.
    const std::size_t end = sampleOf(activity.lastSpeechFrame + 1 + marginFrames);
    return {pcm16k.begin() + static_cast<std::ptrdiff_t>(begin),
            pcm16k.begin() + static_cast<std::ptrdiff_t>(end)};
}

} // namespace koutou
