/*
 * Brings a clip to a common loudness and turns its float samples into 16-bit PCM. The loudness is
 * measured over the sounding blocks alone, so pauses do not make a clip seem quieter than its
 * speech. One gain is derived from that figure, lowered if the highest peak would go too far, and
 * then applied to the whole clip.
 */
#include "SpeechLoudness.h"

#include <algorithm>
#include <cmath>

namespace koutou {

double speechLoudnessDbfs(const std::vector<float> &samples, int sampleRate)
{
    // 220 samples at 22050 Hz. The minimum of 1 keeps the loop moving when the rate is below 100.
    const std::size_t block = std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate) / 100);
    const double floor = std::pow(10.0, -50.0 / 10.0); // mean square at -50 dBFS
    double sum = 0;
    std::size_t counted = 0;
    for (std::size_t start = 0; start < samples.size(); start += block) {
        const std::size_t end = std::min(samples.size(), start + block);
        double square = 0;
        for (std::size_t i = start; i < end; ++i) {
            square += static_cast<double>(samples[i]) * samples[i];
        }
        const double mean = square / static_cast<double>(end - start);
        if (mean > floor) {
            sum += square;
            counted += end - start;
        }
    }
    if (counted == 0) {
        return -100.0;
    }
    return 10.0 * std::log10(sum / static_cast<double>(counted));
}

std::vector<std::int16_t> normalisedPcm(const std::vector<float> &samples, int sampleRate)
{
    const double loudness = speechLoudnessDbfs(samples, sampleRate);
    // A clip at -27 dBFS gets 10^(6/20), a gain of about 2.
    double gain = loudness > -100.0 ? std::pow(10.0, (kSpeechLoudnessDbfs - loudness) / 20.0) : 1.0;
    float peak = 0;
    for (const float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    const double peakLimit = std::pow(10.0, kSpeechPeakDbfs / 20.0);
    if (peak > 0 && peak * gain > peakLimit) {
        gain = peakLimit / peak;
    }
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (const float s : samples) {
        const double v = std::clamp(s * gain, -1.0, 1.0) * 32767.0;
        pcm.push_back(static_cast<std::int16_t>(std::lround(v)));
    }
    return pcm;
}

} // namespace koutou
