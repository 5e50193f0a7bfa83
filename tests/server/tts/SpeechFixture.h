#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace koutou::fixture {

struct DecodedAudio
{
    std::vector<std::int16_t> pcm; // interleaved when stereo
    int sampleRate = 0;
    int channels = 0;
    bool ok = false;
};

// Decodes a whole MP3 file with libmpg123 (gapless: the encoder's delay and
// padding removed as its info tag says).
DecodedAudio decodeMp3(const std::vector<std::uint8_t> &mp3);

// Mono PCM at another rate, through libsamplerate.
std::vector<std::int16_t> resample(const std::vector<std::int16_t> &pcm, int fromRate, int toRate);

// The teacher's voice reading a text, as 16 kHz mono PCM like a learner's
// recording (TTS, decoded from its MP3, resampled).
std::vector<std::int16_t> spokenAt16k(const std::string &text, const std::string &speakerId = "1");

// Everyday sentences of the practice scenes.
const std::vector<std::string> &everydaySentences();

// Forty sentences from outside the seed content, for recognition.
const std::vector<std::string> &outsideSentences();

// Whether text is a viseme list as the timeline writes it: ids 0 to 21
// separated by single spaces.
bool validVisemeText(const std::string &text);

} // namespace koutou::fixture
