/*
 * Runs espeak-ng to turn text into samples with phoneme marks, a word into phoneme names, and a
 * text into IPA. The three calls share one path: check available, take m_mutex, select the voice,
 * run the library. speak gets its output through collect, which the library calls during
 * espeak_Synth, while the other two loop over espeak_TextToPhonemes. The selected voice is shared
 * state, so it is chosen under the same lock as the work that uses it.
 */
#include "EspeakSession.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <sstream>

namespace koutou {

namespace {

// What collect fills during one speak call. It can live on the stack of speak because, with
// synchronous output, the callbacks are over when espeak_Synth returns.
struct Collector
{
    EspeakSpeech *speech = nullptr;
    std::int64_t maxSamples = 0;
    bool overflow = false;
};

// Called by espeak-ng with a block of samples and its events; returning 0 goes on and 1 stops.
// Events are read before the samples are tested, so a call without samples can still deliver
// phoneme marks.
int collect(short *samples, int count, espeak_EVENT *events)
{
    auto *collector = static_cast<Collector *>(events->user_data);
    if (collector == nullptr) {
        return 0;
    }
    for (espeak_EVENT *event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type == espeakEVENT_PHONEME) {
            // The name sits in a fixed array and may fill it with no terminating zero, so the
            // length is bounded by the array's size.
            const char *name = event->id.string;
            collector->speech->phonemes.push_back(
                {std::string(name, strnlen(name, sizeof(event->id.string))), event->sample});
        }
    }
    if (samples != nullptr && count > 0) {
        auto &pcm = collector->speech->pcm;
        // A block that would pass the limit is left out whole: with maxSamples 1000 and 900 held,
        // a block of 200 is not added.
        if (static_cast<std::int64_t>(pcm.size()) + count > collector->maxSamples) {
            collector->overflow = true;
            return 1; // stops the synthesis
        }
        pcm.insert(pcm.end(), samples, samples + count);
    }
    return 0;
}

} // namespace

EspeakSession &EspeakSession::instance()
{
    static EspeakSession session;
    return session;
}

EspeakSession::EspeakSession()
{
    // Phoneme events have to be requested here for collect to receive them.
    // espeakINITIALIZE_DONT_EXIT makes missing data come back as an error instead of ending the
    // process; m_sampleRate then stays 0, which available reports.
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr,
                          espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (rate > 0) {
        m_sampleRate = rate;
        espeak_SetSynthCallback(collect);
    }
}

// The caller must hold m_mutex. A voice already selected costs no library call; after a failure
// m_voice is cleared, so the next named voice is set afresh.
bool EspeakSession::selectVoice(const std::string &name)
{
    if (name == m_voice) {
        return true;
    }
    if (espeak_SetVoiceByName(name.c_str()) != EE_OK) {
        m_voice.clear();
        return false;
    }
    m_voice = name;
    return true;
}

EngineResult<EspeakSpeech> EspeakSession::speak(const std::string &text, const EspeakVoice &voice,
                                                std::int64_t maxSamples)
{
    using Result = EngineResult<EspeakSpeech>;
    if (!available()) {
        return Result::failure("speech synthesis is not available (espeak-ng data missing)");
    }
    EspeakSpeech speech;
    speech.sampleRate = m_sampleRate;
    Collector collector{&speech, maxSamples, false};
    {
        std::lock_guard lock(m_mutex);
        if (!selectVoice(voice.name)) {
            return Result::failure("unknown voice " + voice.name);
        }
        // The library keeps the rate between calls, so it is set every time; an earlier caller may
        // have used another.
        espeak_SetParameter(espeakRATE, voice.wordsPerMinute, 0);
        // The size includes the terminating zero. The last argument comes back as user_data in the
        // events, which is how collect finds this call's Collector.
        const espeak_ERROR error = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                espeakCHARS_UTF8, nullptr, &collector);
        if (error != EE_OK) {
            return Result::failure("speech synthesis failed");
        }
    }
    if (collector.overflow) {
        return Result::failure("the text is too long to speak");
    }
    return Result::success(std::move(speech));
}

EngineResult<std::vector<std::string>> EspeakSession::pronounce(const std::string &word)
{
    using Result = EngineResult<std::vector<std::string>>;
    if (!available()) {
        return Result::failure("letter to sound is not available (espeak-ng data missing)");
    }
    std::string phonemes;
    {
        std::lock_guard lock(m_mutex);
        if (!selectVoice("en-us")) {
            return Result::failure("unknown voice en-us");
        }
        const void *cursor = word.c_str();
        while (cursor != nullptr) {
            // The call moves cursor past the clause it read and sets it to null at the end of the
            // text. The mode's upper bits hold a separator, here a space, so that names of several
            // letters such as "oU" can be split apart below.
            const char *part = espeak_TextToPhonemes(&cursor, espeakCHARS_UTF8, ' ' << 8);
            if (part == nullptr) {
                break;
            }
            phonemes += part;
            phonemes += ' ';
        }
    }
    std::vector<std::string> names;
    std::istringstream stream(phonemes);
    for (std::string name; stream >> name;) {
        while (!name.empty() && (name.front() == '\'' || name.front() == ',')) {
            name.erase(0, 1);
        }
        // A name made only of stress marks is empty by now and is left out.
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return Result::success(std::move(names));
}

EngineResult<std::string> EspeakSession::ipaPhonemes(const std::string &text,
                                                   const std::string &voiceName)
{
    using Result = EngineResult<std::string>;
    if (!available()) {
        return Result::failure("letter to sound is not available (espeak-ng data missing)");
    }
    std::string phonemes;
    std::lock_guard lock(m_mutex);
    if (!selectVoice(voiceName)) {
        return Result::failure("unknown voice " + voiceName);
    }
    const char *begin = text.c_str();
    const void *cursor = begin;
    while (cursor != nullptr) {
        const char *from = static_cast<const char *>(cursor);
        const char *part = espeak_TextToPhonemes(&cursor, espeakCHARS_UTF8, espeakPHONEMES_IPA);
        // The clause's closing mark is the last one in the text it read;
        // espeak-ng reads one character past it.
        const char *to = begin + text.size();
        // Undoes that extra character: after a three-byte one, the loop steps back over two
        // continuation bytes and the last step over the lead byte. from is the lower bound
        // throughout.
        if (cursor != nullptr) {
            to = static_cast<const char *>(cursor);
            while (to > from && (static_cast<unsigned char>(to[-1]) & 0xC0) == 0x80) {
                --to;
            }
            if (to > from) {
                --to;
            }
        }
        // Searches backwards past spacing, quotes and closing brackets, and stops at the first
        // other character: "(now!) " gives "!", while a clause ending in a letter gives no mark.
        char mark = 0;
        for (const char *c = to; c > from; --c) {
            const char ch = c[-1];
            if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '"' || ch == '\'' || ch == ')') {
                continue;
            }
            if (std::strchr(".,?!;:", ch) != nullptr) {
                mark = ch;
            }
            break;
        }
        // A clause without phonemes adds nothing, not even its mark, so no stray punctuation or
        // double space appears.
        if (part != nullptr && *part != '\0') {
            std::string clause(part);
            while (!clause.empty() && clause.back() == ' ') {
                clause.pop_back();
            }
            if (!phonemes.empty()) {
                phonemes += ' ';
            }
            phonemes += clause;
            if (mark != 0) {
                phonemes += mark;
            }
        }
    }
    return Result::success(std::move(phonemes));
}

} // namespace koutou
