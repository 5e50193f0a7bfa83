/*
 * Encodes mono samples to a complete MP3 in memory: configure LAME, feed it chunks, flush it, then
 * write the finished info tag over the start. The encoder lives for one call only, so calls share
 * no state here. A failure at any step returns an error and no partial data.
 */
#include "Mp3Encoder.h"

#include <lame.h>

#include <algorithm>
#include <memory>

namespace koutou {

namespace {

// Closes the encoder on each return path, the failures included.
struct LameDeleter
{
    void operator()(lame_global_flags *flags) const { lame_close(flags); }
};

} // namespace

EngineResult<std::vector<std::uint8_t>> encodeMp3(const std::vector<std::int16_t> &pcm,
                                                  int sampleRate, int kbps)
{
    using Result = EngineResult<std::vector<std::uint8_t>>;
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        return Result::failure("mp3 encoder could not start");
    }
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), sampleRate);
    // The same rate in and out keeps LAME from resampling to a rate of its own choice.
    lame_set_out_samplerate(lame.get(), sampleRate);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    // The settings above take effect here, so this must follow them and precede the first encode
    // call.
    if (lame_init_params(lame.get()) < 0) {
        return Result::failure("mp3 encoder rejected its settings");
    }

    // LAME's own worst case for one call: 1.25 * samples + 7200 bytes.
    constexpr std::size_t kChunk = 8192;
    std::vector<std::uint8_t> mp3;
    // 8192 * 5 / 4 + 7200 = 17440 bytes, used again for the flush and the tag.
    std::vector<unsigned char> buffer(kChunk * 5 / 4 + 7200);
    for (std::size_t offset = 0; offset < pcm.size(); offset += kChunk) {
        // 20000 samples go in as 8192, 8192 and 3616.
        const std::size_t count = std::min(kChunk, pcm.size() - offset);
        // Mono input: the right channel is ignored.
        const int written =
            lame_encode_buffer(lame.get(), pcm.data() + offset, nullptr, static_cast<int>(count),
                               buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) {
            return Result::failure("mp3 encoding failed");
        }
        mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + written);
    }
    // LAME holds samples back between calls; without the flush the end of the speech would be
    // missing.
    const int flushed =
        lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (flushed < 0) {
        return Result::failure("mp3 encoding failed");
    }
    mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + flushed);

    // The first frame written was a placeholder for the info tag; now that
    // the frame count and the delay are known, the tag replaces it.
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
    // LAME returns 0 when there is no tag, and the size it needs when the buffer is too small;
    // neither may be copied.
    if (tagSize > 0 && tagSize <= mp3.size() && tagSize <= buffer.size()) {
        std::copy(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(tagSize),
                  mp3.begin());
    }
    return Result::success(std::move(mp3));
}

} // namespace koutou
