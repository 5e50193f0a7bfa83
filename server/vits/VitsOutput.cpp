#include "VitsOutput.h"

#include <cmath>
#include <numeric>

namespace koutou {

EngineResult<VitsSpeech> splitVitsOutput(const float *values, std::size_t count, int sampleRate)
{
    using Result = EngineResult<VitsSpeech>;
    if (values == nullptr || count < 2) {
        return Result::failure("the voice gave no output");
    }
    const float last = values[count - 1];
    if (!std::isfinite(last) || last < 1 || last != std::floor(last) ||
        static_cast<std::size_t>(last) + 1 > count) {
        return Result::failure("the voice's output has no phoneme durations");
    }
    const auto ids = static_cast<std::size_t>(last);
    const std::size_t audio = count - 1 - ids;
    VitsSpeech speech;
    speech.sampleRate = sampleRate;
    speech.frames.reserve(ids);
    long long totalFrames = 0;
    for (std::size_t i = 0; i < ids; ++i) {
        const float d = values[audio + i];
        if (!std::isfinite(d) || d < 0 || d != std::floor(d)) {
            return Result::failure("the voice's phoneme durations are not whole frames");
        }
        speech.frames.push_back(static_cast<int>(d));
        totalFrames += static_cast<long long>(d);
    }
    if (totalFrames <= 0 || audio % static_cast<std::size_t>(totalFrames) != 0) {
        return Result::failure("the voice's phoneme durations do not match its audio");
    }
    speech.samplesPerFrame = static_cast<int>(audio / static_cast<std::size_t>(totalFrames));
    speech.samples.assign(values, values + audio);
    return Result::success(std::move(speech));
}

} // namespace koutou
