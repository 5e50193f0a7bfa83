/*
 * Splits a voice's flat float output, which may hold several parts in a row, into joined audio and
 * the frame counts of each part. The length of a part can be read only from its end, so the
 * parsing runs backwards and a second pass copies the audio in playing order. One part that does
 * not add up fails the whole result.
 */
#include "VitsOutput.h"

#include <cmath>
#include <string>

namespace koutou {

namespace {

// Zero passes, so a phoneme may last no frames; the number of ids is tested for at least 1
// separately.
bool wholeNumber(float value)
{
    return std::isfinite(value) && value >= 0 && value == std::floor(value);
}

} // namespace

EngineResult<VitsSpeech> splitVitsOutput(const float *values, std::size_t count, int sampleRate,
                                         int samplesPerFrame)
{
    using Result = EngineResult<VitsSpeech>;
    if (values == nullptr || count < 2) {
        return Result::failure("the voice gave no output");
    }
    if (samplesPerFrame <= 0) {
        return Result::failure("the voice's frame size is unknown");
    }
    // Parts from the last: [audio][one duration per id][number of ids].
    std::vector<VitsPart> parts;
    std::size_t end = count;
    while (end > 0) {
        const float last = values[end - 1];
        if (!wholeNumber(last) || last < 1 || static_cast<std::size_t>(last) + 1 > end) {
            return Result::failure("the voice's output has no phoneme durations");
        }
        const auto ids = static_cast<std::size_t>(last);
        // With 2 samples per frame, 6 audio values followed by 1, 2, 2 read as 2 ids lasting 1 and
        // 2 frames: durationsStart is 6, and 3 frames take up all 6 samples.
        const std::size_t durationsStart = end - 1 - ids;
        VitsPart part;
        part.frames.reserve(ids);
        std::size_t frames = 0;
        for (std::size_t i = durationsStart; i < end - 1; ++i) {
            if (!wholeNumber(values[i])) {
                return Result::failure("the voice's phoneme durations are not whole frames");
            }
            part.frames.push_back(static_cast<int>(values[i]));
            frames += static_cast<std::size_t>(values[i]);
        }
        const std::size_t samples = frames * static_cast<std::size_t>(samplesPerFrame);
        if (frames == 0 || samples > durationsStart) {
            return Result::failure("the voice's phoneme durations do not match its audio (" +
                                   std::to_string(frames) + " frames, " +
                                   std::to_string(durationsStart) + " samples)");
        }
        part.audioStart = durationsStart - samples;
        part.audioLength = samples;
        // Parts are found last to first, so each goes in at the front.
        parts.insert(parts.begin(), std::move(part));
        end = durationsStart - samples;
    }
    VitsSpeech speech;
    speech.sampleRate = sampleRate;
    speech.samplesPerFrame = samplesPerFrame;
    for (VitsPart &part : parts) {
        speech.samples.insert(speech.samples.end(), values + part.audioStart,
                              values + part.audioStart + part.audioLength);
        const std::size_t start = speech.samples.size() - part.audioLength;
        // Until here an offset into values, from now on one into speech.samples, where the
        // durations and counts are left out.
        part.audioStart = start;
        speech.parts.push_back(std::move(part));
    }
    return Result::success(std::move(speech));
}

} // namespace koutou
