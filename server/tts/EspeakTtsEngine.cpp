/*
 * Turns a text into an MP3 clip with viseme timings through espeak-ng. A request is checked,
 * reduced to the words to be spoken and only then looked up in the cache, so texts that sound
 * alike after that step share one clip. On a miss the shared espeak session gives samples and
 * phoneme events, from which the MP3 and the visemes are made.
 */
#include "EspeakTtsEngine.h"

#include "Mp3Encoder.h"
#include "SpeakableText.h"
#include "SpokenWords.h"
#include "VisemeTimeline.h"

#include <algorithm>
#include <cmath>

namespace koutou {

namespace {

constexpr double kMinSpeed = 0.5;
constexpr double kMaxSpeed = 2.0;
constexpr int kMaxSeconds = 180;

} // namespace

EspeakTtsEngine::EspeakTtsEngine(EspeakTtsSettings settings)
    : m_settings(settings), m_cache(settings.cacheBytes)
{
}

EspeakVoice EspeakTtsEngine::voiceFor(const std::string &speakerId, double speed)
{
    EspeakVoice voice;
    if (speakerId == "1") {
        voice = {"en-us+f5", 150};
    } else if (speakerId == "2") {
        voice = {"en-us+robosoft", 160};
    } else {
        return {};
    }
    const double factor = std::clamp(speed, kMinSpeed, kMaxSpeed);
    // Speaker "1" at speed 1.5 gets 150 * 1.5 = 225 words a minute; at speed 5 the factor is held
    // at 2.0, which gives 300.
    voice.wordsPerMinute = static_cast<int>(std::lround(voice.wordsPerMinute * factor));
    return voice;
}

EngineResult<SpeechClip> EspeakTtsEngine::synthesize(const std::string &text,
                                                     const std::string &speakerId, double speed)
{
    using Result = EngineResult<SpeechClip>;
    // This has to come before voiceFor: std::clamp lets NaN through, and rounding NaN gives no
    // usable rate.
    if (!std::isfinite(speed) || speed <= 0) {
        return Result::failure("speed must be a positive number");
    }
    const EspeakVoice voice = voiceFor(speakerId, speed);
    if (voice.name.empty()) {
        return Result::failure("unknown speakerId \"" + speakerId + "\" (1 teacher, 2 robot)");
    }
    EngineResult<std::string> speakable = speakableText(text, m_settings.maxCharacters);
    if (!speakable.ok) {
        return Result::failure(speakable.error);
    }
    speakable.value = spokenWords(speakable.value);

    // The rate in the key is already clamped and rounded, so speeds 2 and 3 share an entry.
    const std::string key =
        voice.name + '|' + std::to_string(voice.wordsPerMinute) + '|' + speakable.value;
    if (std::optional<SpeechClip> cached = m_cache.find(key)) {
        return Result::success(std::move(*cached));
    }

    EspeakSession &session = EspeakSession::instance();
    EngineResult<EspeakSpeech> speech = session.speak(
        speakable.value, voice, static_cast<std::int64_t>(kMaxSeconds) * session.sampleRate());
    if (!speech.ok) {
        return Result::failure(speech.error);
    }
    if (speech.value.pcm.empty()) {
        return Result::failure("the text gave no speech");
    }
    EngineResult<std::vector<std::uint8_t>> mp3 =
        encodeMp3(speech.value.pcm, speech.value.sampleRate);
    if (!mp3.ok) {
        return Result::failure(mp3.error);
    }
    SpeechClip clip;
    clip.mp3 = std::move(mp3.value);
    clip.sampleRate = speech.value.sampleRate;
    clip.visemes =
        visemeTimeline(speech.value.phonemes, static_cast<std::int64_t>(speech.value.pcm.size()),
                       speech.value.sampleRate);
    // If another request stored this key meanwhile, insert hands back that earlier clip and this
    // one is dropped.
    return Result::success(m_cache.insert(key, clip));
}

} // namespace koutou
