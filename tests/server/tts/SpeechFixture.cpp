/*
 * Turns synthesized MP3 speech back into plain samples that tests can measure, and supplies fixed
 * sentences and a format check for viseme lists. The longest path is spokenAt16k: text goes to the
 * espeak-ng engine, its MP3 clip to decodeMp3, and the samples to resample, which brings them to
 * 16000 a second. A failed step shows in the returned value, as ok == false or an empty vector, so
 * callers must check before they measure. The engine and the sentence lists are function-local
 * statics, made on first use and kept until the program ends.
 */
#include "SpeechFixture.h"

#include "EspeakTtsEngine.h"

#include <mpg123.h>
#include <samplerate.h>

#include <cstdlib>
#include <sstream>

namespace koutou::fixture {

// Uses mpg123's feed mode: the whole file goes in with the first decode call, and later calls pass
// no input and only drain the output. When the handle or the feed cannot be opened, the default
// result with ok == false comes back.
DecodedAudio decodeMp3(const std::vector<std::uint8_t> &mp3)
{
    DecodedAudio audio;
    mpg123_handle *handle = mpg123_new(nullptr, nullptr);
    if (handle == nullptr) {
        return audio;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    if (mpg123_open_feed(handle) != MPG123_OK) {
        mpg123_delete(handle);
        return audio;
    }
    // 65536 bytes, or 32768 samples of 16 bits, for each decode call; longer clips take several
    // rounds of the loop.
    std::vector<unsigned char> out(1 << 16);
    std::size_t produced = 0;
    int status = mpg123_decode(handle, mp3.data(), mp3.size(), out.data(), out.size(), &produced);
    for (;;) {
        // The format is announced before the samples it describes, so rate and channels are known
        // by the time audio arrives. Such a round may have produced no bytes, and then the insert
        // below adds nothing.
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            audio.sampleRate = static_cast<int>(rate);
            audio.channels = channels;
        }
        // The count in produced is in bytes and a sample takes two, hence the halving: 4608 bytes
        // are 2304 samples.
        const auto *samples = reinterpret_cast<const std::int16_t *>(out.data());
        audio.pcm.insert(audio.pcm.end(), samples, samples + produced / 2);
        // Tested after the insert, so that samples delivered together with the last status are
        // kept. Since the input was complete from the start, NEED_MORE means the end of the file
        // here and not a shortage.
        if (status == MPG123_ERR || status == MPG123_NEED_MORE) {
            break;
        }
        status = mpg123_decode(handle, nullptr, 0, out.data(), out.size(), &produced);
    }
    // A rate above 0 proves that a format was found; input without a single MP3 frame ends in
    // NEED_MORE too, but leaves the rate at 0.
    audio.ok = status != MPG123_ERR && audio.sampleRate > 0;
    mpg123_delete(handle);
    return audio;
}

std::vector<std::int16_t> resample(const std::vector<std::int16_t> &pcm, int fromRate, int toRate)
{
    if (pcm.empty() || fromRate == toRate) {
        return pcm;
    }
    // Output samples per input sample: from 22050 to 16000 it is about 0.726, so one second of
    // input needs about 16000 places. The 64 extra ones below absorb rounding.
    const double ratio = double(toRate) / fromRate;
    std::vector<float> in(pcm.size());
    std::vector<float> out(static_cast<std::size_t>(pcm.size() * ratio) + 64);
    src_short_to_float_array(pcm.data(), in.data(), static_cast<int>(in.size()));
    SRC_DATA data{};
    data.data_in = in.data();
    data.input_frames = static_cast<long>(in.size());
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size());
    data.src_ratio = ratio;
    // Converts the whole clip in one call, as one channel; interleaved stereo would be mixed up.
    if (src_simple(&data, SRC_SINC_FASTEST, 1) != 0) {
        return {};
    }
    // Sized by what the converter really wrote, which drops the unused end of the buffer.
    std::vector<std::int16_t> result(static_cast<std::size_t>(data.output_frames_gen));
    src_float_to_short_array(out.data(), result.data(), static_cast<int>(result.size()));
    return result;
}

// An empty result means that synthesis, decoding or resampling failed.
std::vector<std::int16_t> spokenAt16k(const std::string &text, const std::string &speakerId)
{
    static EspeakTtsEngine engine;
    const EngineResult<SpeechClip> clip = engine.synthesize(text, speakerId, 1.0);
    if (!clip.ok) {
        return {};
    }
    const DecodedAudio audio = decodeMp3(clip.value.mp3);
    return audio.ok ? resample(audio.pcm, audio.sampleRate, 16000) : std::vector<std::int16_t>{};
}

const std::vector<std::string> &everydaySentences()
{
    static const std::vector<std::string> sentences = {
        "Good morning, how are you?",
        "I would like a cup of tea, please.",
        "Where is the nearest train station?",
        "My favourite colour is blue.",
        "Can you help me with my homework?",
        "It is raining outside, so take an umbrella.",
        "What time does the meeting start tomorrow?",
        "She has two brothers and one sister.",
        "Nice to meet you.",
        "Thank you very much for your help.",
        "How much does this shirt cost?",
        "I usually get up at seven o'clock.",
        "Let's go to the park this afternoon.",
        "Could you speak more slowly, please?",
        "My father works in a hospital.",
        "We are going to the beach on Sunday.",
        "Do you like playing basketball?",
        "The library opens at nine in the morning.",
        "I'm sorry, I don't understand.",
        "Please turn off the lights when you leave.",
    };
    return sentences;
}

const std::vector<std::string> &outsideSentences()
{
    static const std::vector<std::string> sentences = {
        "The children are playing football in the garden.",
        "Please close the window before you go to bed.",
        "He bought a new computer last week.",
        "The restaurant on the corner serves very good noodles.",
        "We missed the bus because it left early.",
        "My sister is learning to play the piano.",
        "The weather will be cold and windy tomorrow.",
        "Could you tell me the way to the post office?",
        "I have never been to London before.",
        "They watched a film at the cinema last night.",
        "Don't forget to bring your passport.",
        "The doctor told him to drink more water.",
        "Our teacher gave us a lot of homework today.",
        "This book is much more interesting than that one.",
        "I need to buy some bread and milk.",
        "The museum is closed on Mondays.",
        "She runs five kilometres every morning.",
        "Turn left at the traffic lights.",
        "What would you like to eat for dinner?",
        "The train to Shanghai leaves at half past eight.",
        "I think it is going to rain this afternoon.",
        "He speaks English and a little French.",
        "My grandmother grows tomatoes and beans in her garden.",
        "The meeting has been moved to Thursday morning.",
        "Can you help me carry these boxes upstairs?",
        "We usually go camping in the mountains in summer.",
        "The shop assistant was very friendly and helpful.",
        "It takes about twenty minutes to walk to school.",
        "I lost my keys somewhere in the park yesterday.",
        "Their new apartment is close to the subway station.",
        "Remember to turn off the lights when you leave.",
        "The river is too dangerous for swimming.",
        "She wants to become a nurse when she grows up.",
        "How much does a ticket to the concert cost?",
        "My brother fixed the old bicycle by himself.",
        "Let's meet in front of the library at noon.",
        "The soup tastes better with a little salt.",
        "Most students take the bus to the university.",
        "I forgot to call my mother on her birthday.",
        "The airport is about an hour away by taxi.",
    };
    return sentences;
}

bool validVisemeText(const std::string &text)
{
    std::istringstream in(text);
    int count = 0;
    // Counts the ids while checking them. The digit test comes first, so stoi gets digits only. "4
    // 6" counts 2, "22" fails the range, and an empty text leaves the count at 0, which stops the
    // final test before front() and back() would touch an empty string.
    for (std::string id; in >> id; ++count) {
        if (id.find_first_not_of("0123456789") != std::string::npos || std::stoi(id) > 21) {
            return false;
        }
    }
    // Single spaces only, none at either end.
    return count > 0 && text.find("  ") == std::string::npos && text.front() != ' ' &&
           text.back() != ' ';
}

} // namespace koutou::fixture
