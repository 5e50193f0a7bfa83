#pragma once

#include "EspeakSession.h"
#include "SpeechClipCache.h"
#include "TtsEngine.h"

#include <cstddef>

namespace koutou {

struct EspeakTtsSettings
{
    std::size_t cacheBytes = 32u << 20; // 0 turns the cache off
    std::size_t maxCharacters = 1000;   // about a minute of speech
};

// Speech synthesis with espeak-ng: speaker "1" is the teacher (an American
// English female voice at a calm rate), "2" the robot (a buzzing, level
// synthetic voice). The clip is MP3 at espeak-ng's own rate (22 050 Hz),
// the viseme list comes from espeak-ng's phoneme events. espeak-ng carries
// its pitch phase from one utterance to the next, so a text synthesised
// again may differ by a few samples: the cache keeps the first clip of a
// text, speaker and speed, and every later request gets those bytes.
class EspeakTtsEngine : public TtsEngine
{
public:
    explicit EspeakTtsEngine(EspeakTtsSettings settings = {});

    EngineResult<SpeechClip> synthesize(const std::string &text, const std::string &speakerId,
                                        double speed) override;

    // The voice of a speaker at a speed (1.0 normal, kept within 0.5..2.0);
    // an empty name for an unknown speaker.
    static EspeakVoice voiceFor(const std::string &speakerId, double speed);

    const SpeechClipCache &cache() const { return m_cache; }

private:
    EspeakTtsSettings m_settings;
    SpeechClipCache m_cache;
};

} // namespace koutou
