#pragma once

#include "EspeakTtsEngine.h"
#include "SpeechClipCache.h"
#include "TtsEngine.h"
#include "VitsVoice.h"
#include "VoicePhonemes.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace koutou {

struct NeuralVoiceChoice
{
    std::string folderName; // under the voices folder: "en_US-ljspeech-medium"
    double pace = 1.0;      // times the voice's own length scale at speed 1 (> 1 slower)
    // The variation of sound the voice is sampled with; below 0 the voice's
    // own (its description's noise scale).
    double noiseScale = -1.0;
};

// The teacher: an American woman (the LJ Speech voice), a little calmer than
// its own pace and sampled with half its own variation of sound (the
// recognition misheard 1.8 % of the words of 40 everyday sentences with
// 0.333, 5.4 % with the voice's own 0.667); the robot: an American man
// (John), so that the two are told apart in a dialog. Each reads espeak-ng's
// phonemes of the language it was trained on (voice.json; both voices read
// British phonemes: with American ones the LJ Speech voice was misheard three
// times as often).
struct NeuralTtsSettings
{
    std::filesystem::path voicesDir; // prepared voices (scripts/prepare-voice.py)
    NeuralVoiceChoice teacher{"en_US-ljspeech-medium", 1.08, 0.333};
    NeuralVoiceChoice robot{"en_US-john-medium", 1.0};
    int threadsPerRun = 2;
    std::size_t cacheBytes = 32u << 20; // 0 turns the cache off
    std::size_t maxCharacters = 1000;
};

// Speech synthesis with neural voices: speaker "1" the teacher, "2" the
// robot. The text is read sentence by sentence: espeak-ng writes its
// phonemes, the voice speaks them and times each one, and the viseme list
// follows those timings. The voices load on a thread of their own; a
// request meanwhile waits for them. Should they not load, `warn` says so
// (from that thread) and espeak-ng answers (`fallback`).
class NeuralTtsEngine : public TtsEngine
{
public:
    NeuralTtsEngine(NeuralTtsSettings settings, std::unique_ptr<TtsEngine> fallback,
                    std::function<void(const std::string &)> warn);
    ~NeuralTtsEngine() override;

    EngineResult<SpeechClip> synthesize(const std::string &text, const std::string &speakerId,
                                        double speed) override;

    // Where scripts/install-deps prepares the voices: koutou/voices in the
    // user's cache folder (XDG_CACHE_HOME or ~/.cache).
    static std::filesystem::path defaultVoicesDir();
    // Whether both voices' files are in the folder (they may still fail to load).
    static bool voicesPresent(const NeuralTtsSettings &settings);
    // Waits for the voices; false when espeak-ng answers in their place.
    bool voicesLoaded();

    const SpeechClipCache &cache() const { return m_cache; }

private:
    struct Voice
    {
        NeuralVoiceChoice choice;
        std::string espeakVoice = "en-us"; // the pronunciation it was trained on
        double lengthScale = 1.0;          // at speed 1
        std::unique_ptr<VitsVoice> model;
        VoiceSymbols symbols;
    };
    struct Voices
    {
        Voice teacher;
        Voice robot;
        std::string error;
    };
    static std::shared_ptr<Voices> loadVoices(const NeuralTtsSettings &settings);
    EngineResult<SpeechClip> speak(const Voice &voice, const std::string &speakable, double speed);

    NeuralTtsSettings m_settings;
    std::unique_ptr<TtsEngine> m_fallback;
    std::function<void(const std::string &)> m_warn;
    std::shared_future<std::shared_ptr<Voices>> m_voices;
    SpeechClipCache m_cache;
};

} // namespace koutou
