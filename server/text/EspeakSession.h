#pragma once

#include "EngineResult.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace koutou {

struct EspeakVoice
{
    std::string name; // language and variant, "en-us+f5"
    int wordsPerMinute = 160;
};

// The start of one phoneme in the synthesised samples.
struct PhonemeMark
{
    std::string name; // espeak-ng mnemonic: "h", "oU", "_:"
    std::int64_t sample = 0;
};

struct EspeakSpeech
{
    std::vector<std::int16_t> pcm; // mono
    int sampleRate = 0;
    std::vector<PhonemeMark> phonemes; // in time order
};

// The process's one espeak-ng instance. The library keeps its state in
// globals and is not thread-safe, so every call holds one lock, and holds it
// only while espeak-ng itself runs.
class EspeakSession
{
public:
    static EspeakSession &instance();

    EspeakSession(const EspeakSession &) = delete;
    EspeakSession &operator=(const EspeakSession &) = delete;

    bool available() const { return m_sampleRate > 0; }
    int sampleRate() const { return m_sampleRate; }

    // Synthesises plain text (no markup). At most maxSamples are kept; a
    // longer text fails.
    EngineResult<EspeakSpeech> speak(const std::string &text, const EspeakVoice &voice,
                                     std::int64_t maxSamples);

    // The American English pronunciation of one word as espeak-ng phoneme
    // names, stress marks removed ("hello" -> h @ l oU).
    EngineResult<std::vector<std::string>> pronounce(const std::string &word);

    // The phonemes of a text in IPA for a voice ("en-us"), clause by clause,
    // each clause followed by its closing punctuation mark when it has one
    // and clauses separated by a space: "həlˈoʊ, wˈɜːld."
    EngineResult<std::string> ipaPhonemes(const std::string &text, const std::string &voiceName);

private:
    EspeakSession();
    bool selectVoice(const std::string &name);

    std::mutex m_mutex;
    int m_sampleRate = 0;
    std::string m_voice;
};

} // namespace koutou
