/*
 * Speaks a text with a neural voice and returns MP3 with viseme timings. The constructor starts
 * loading both voices in the background, and each request first waits for that shared result; if
 * it holds an error, the request goes to the fallback engine unchanged. Otherwise synthesize
 * prepares the text and asks the cache, and speak does the work on a miss: sentences become
 * phonemes, phonemes are grouped into chunks, and each chunk is rendered. Sound and viseme spans
 * are extended side by side by equal lengths, which is what keeps the mouth in step with the
 * voice.
 */
#include "NeuralTtsEngine.h"

#include "EnglishSentences.h"
#include "EspeakSession.h"
#include "Mp3Encoder.h"
#include "SpeakableText.h"
#include "SpeechLoudness.h"
#include "SpokenWords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace koutou {

namespace {

constexpr double kMinSpeed = 0.5;
constexpr double kMaxSpeed = 2.0;
constexpr int kMaxSeconds = 180;
constexpr int kSentencePauseMs = 250;
// Quiet before the first sound: a clip that starts at once loses its first
// consonant to MP3's start ("Hi" was heard as "Pie").
constexpr int kLeadInMs = 100;
// The most phonemes read at once (about 25 s of speech).
constexpr std::size_t kChunkPhonemes = 400;

// A file that cannot be opened reads as an empty string. For voice.json this means default
// settings, for tokens.txt a voice without symbols, which loadVoices reports.
std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The cache size is read from m_settings because the parameter has been moved from by then; this
// relies on m_settings being declared before m_cache.
NeuralTtsEngine::NeuralTtsEngine(NeuralTtsSettings settings, std::unique_ptr<TtsEngine> fallback,
                                 std::function<void(const std::string &)> warn)
    : m_settings(std::move(settings)), m_fallback(std::move(fallback)), m_warn(std::move(warn)),
      m_cache(m_settings.cacheBytes)
{
    // The task works on copies of the settings and of warn, so it touches no member while the
    // constructor is still running. The future is shared because many requests read the one
    // result, and a plain future can be read only once.
    m_voices = std::async(std::launch::async, [settings = m_settings, warn = m_warn] {
                   std::shared_ptr<Voices> voices = loadVoices(settings);
                   if (!voices->error.empty() && warn) {
                       warn("tts: " + voices->error + "; espeak-ng answers");
                   }
                   return voices;
               }).share();
}

// The loader thread may still call warn, so destruction waits until it has ended.
NeuralTtsEngine::~NeuralTtsEngine()
{
    if (m_voices.valid()) {
        m_voices.wait();
    }
}

std::filesystem::path NeuralTtsEngine::defaultVoicesDir()
{
    const char *xdg = std::getenv("XDG_CACHE_HOME");
    const char *home = std::getenv("HOME");
    // An empty XDG_CACHE_HOME counts as unset. Without HOME either, the path is relative to the
    // working directory.
    const std::filesystem::path cache = xdg != nullptr && *xdg != '\0'
                                            ? std::filesystem::path(xdg)
                                            : std::filesystem::path(home ? home : ".") / ".cache";
    return cache / "koutou" / "voices";
}

bool NeuralTtsEngine::voicesPresent(const NeuralTtsSettings &settings)
{
    // With an error code the checks answer false for a missing or unreadable folder instead of
    // throwing.
    std::error_code error;
    for (const NeuralVoiceChoice *choice : {&settings.teacher, &settings.robot}) {
        const std::filesystem::path folder = settings.voicesDir / choice->folderName;
        if (!std::filesystem::is_regular_file(folder / "model.onnx", error) ||
            !std::filesystem::is_regular_file(folder / "tokens.txt", error)) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<NeuralTtsEngine::Voices>
NeuralTtsEngine::loadVoices(const NeuralTtsSettings &settings)
{
    auto voices = std::make_shared<Voices>();
    // The pairs hold pointers, so the loop fills the two voices inside the shared object directly.
    for (auto [choice, voice] : {std::pair{&settings.teacher, &voices->teacher},
                                 std::pair{&settings.robot, &voices->robot}}) {
        voice->choice = *choice;
        VitsVoiceSettings vits;
        vits.folder = settings.voicesDir / choice->folderName;
        vits.threads = settings.threadsPerRun;
        // The voice's own settings, as prepared from its description.
        const nlohmann::json own =
            nlohmann::json::parse(readFile(vits.folder / "voice.json"), nullptr, false);
        // With exceptions off, malformed JSON parses to a discarded value, which is no object, and
        // the defaults stay.
        if (own.is_object()) {
            voice->espeakVoice = own.value("espeak_voice", voice->espeakVoice);
            vits.noiseScale = own.value("noise_scale", vits.noiseScale);
            vits.noiseW = own.value("noise_w", vits.noiseW);
            voice->lengthScale = own.value("length_scale", 1.0);
        }
        // Put as a negated range so that NaN would fail it too. The test comes before the pace is
        // applied: it judges the voice's own value, and a scale of 1.0 with pace 1.08 then ends as
        // 1.08.
        if (!(voice->lengthScale > 0.2 && voice->lengthScale < 5)) {
            voice->lengthScale = 1.0;
        }
        voice->lengthScale *= choice->pace;
        // The teacher's 0.333 replaces the voice's own value; the robot's default of -1 leaves it
        // alone.
        if (choice->noiseScale >= 0) {
            vits.noiseScale = static_cast<float>(choice->noiseScale);
        }
        EngineResult<std::unique_ptr<VitsVoice>> model = VitsVoice::load(vits);
        // The error is shared by both voices, so one that fails to load turns off the other as
        // well.
        if (!model.ok) {
            voices->error = model.error;
            return voices;
        }
        voice->model = std::move(model.value);
        voice->symbols = VoiceSymbols::fromTokens(readFile(vits.folder / "tokens.txt"));
        if (voice->symbols.empty()) {
            voices->error = "the voice in " + vits.folder.string() + " has no phoneme symbols";
            return voices;
        }
    }
    return voices;
}

bool NeuralTtsEngine::voicesLoaded()
{
    const std::shared_ptr<Voices> &voices = m_voices.get();
    return voices->error.empty();
}

EngineResult<SpeechClip> NeuralTtsEngine::synthesize(const std::string &text,
                                                     const std::string &speakerId, double speed)
{
    using Result = EngineResult<SpeechClip>;
    // Blocks until loading has ended; after that it returns at once.
    const std::shared_ptr<Voices> &voices = m_voices.get();
    if (!voices->error.empty()) {
        if (m_fallback == nullptr) {
            return Result::failure("speech synthesis is not available");
        }
        // The arguments are passed on unchecked, so the fallback must validate speaker, speed and
        // text itself.
        return m_fallback->synthesize(text, speakerId, speed);
    }
    if (!std::isfinite(speed) || speed <= 0) {
        return Result::failure("speed must be a positive number");
    }
    // Points into the object that m_voices keeps alive, so it stays valid for the whole call.
    const Voice *voice = speakerId == "1"   ? &voices->teacher
                         : speakerId == "2" ? &voices->robot
                                            : nullptr;
    if (voice == nullptr) {
        return Result::failure("unknown speakerId \"" + speakerId + "\" (1 teacher, 2 robot)");
    }
    EngineResult<std::string> speakable = speakableText(text, m_settings.maxCharacters);
    if (!speakable.ok) {
        return Result::failure(speakable.error);
    }
    speakable.value = spokenWords(speakable.value);
    const double factor = std::clamp(speed, kMinSpeed, kMaxSpeed);
    std::ostringstream key;
    // The speed enters the key in hundredths: 1.004 and 1.0 both give 100 and share a clip.
    key << voice->choice.folderName << '|' << std::lround(factor * 100) << '|' << speakable.value;
    if (std::optional<SpeechClip> cached = m_cache.find(key.str())) {
        return Result::success(std::move(*cached));
    }
    EngineResult<SpeechClip> clip = speak(*voice, speakable.value, factor);
    if (!clip.ok) {
        return clip;
    }
    return Result::success(m_cache.insert(key.str(), clip.value));
}

EngineResult<SpeechClip> NeuralTtsEngine::speak(const Voice &voice, const std::string &speakable,
                                                double speed)
{
    using Result = EngineResult<SpeechClip>;
    // The scale stretches duration, so speed divides it: 1.08 at speed 2 becomes 0.54.
    const auto lengthScale = static_cast<float>(voice.lengthScale / speed);
    const int rate = voice.model->sampleRate();
    const std::int64_t maxSamples = static_cast<std::int64_t>(kMaxSeconds) * rate;
    // Sentence by sentence, several short ones read together: the voice
    // says a sentence alone less clearly ("Hi there!" was heard as "Pie
    // there"), and reads up to a few hundred phonemes at once well.
    std::vector<std::vector<std::int32_t>> chunks;
    for (const std::string &sentence : EnglishSentences::split(speakable)) {
        EngineResult<std::string> ipa =
            EspeakSession::instance().ipaPhonemes(sentence, voice.espeakVoice);
        if (!ipa.ok) {
            return Result::failure(ipa.error);
        }
        const std::vector<std::int32_t> phonemes = voicePhonemes(ipa.value, voice.symbols);
        // A sentence that leaves no phoneme the voice knows is skipped, so no chunk is ever empty.
        if (phonemes.empty()) {
            continue;
        }
        // A chunk of 250 phonemes takes a sentence of 120 and holds 371 with the joining space; 60
        // more would make 431, so they open a new chunk. A single sentence above the limit is not
        // divided here.
        if (chunks.empty() || chunks.back().size() + phonemes.size() > kChunkPhonemes) {
            chunks.emplace_back();
        } else if (voice.symbols.knows(' ')) {
            chunks.back().push_back(' ');
        }
        chunks.back().insert(chunks.back().end(), phonemes.begin(), phonemes.end());
    }
    if (chunks.empty()) {
        return Result::failure("the text gave no speech");
    }
    // A text without a closing mark (a word alone, "apple") ends as a
    // statement does, not cut off.
    const std::int32_t last = chunks.back().back();
    if (last != '.' && last != '?' && last != '!' && voice.symbols.knows('.')) {
        chunks.back().push_back('.');
    }
    // At 22050 Hz this is 2205 samples. The silence gets a span of its own, or every later viseme
    // would come 100 ms early.
    const auto leadIn = static_cast<std::int64_t>(rate) * kLeadInMs / 1000;
    std::vector<float> audio(static_cast<std::size_t>(leadIn), 0.0f);
    std::vector<VisemeSpan> spans{{"0", leadIn}};
    for (const std::vector<std::int32_t> &phonemes : chunks) {
        EngineResult<VitsSpeech> speech = voice.model->speak(phonemes, lengthScale);
        if (!speech.ok) {
            return Result::failure(speech.error);
        }
        // The runtime may have rendered the chunk in parts, each with its
        // own start and end symbols.
        std::vector<VisemeSpan> chunkSpans;
        // Counts the phonemes of this chunk that the parts so far have accounted for.
        std::size_t next = 0;
        for (const VitsPart &part : speech.value.parts) {
            // A part of n phonemes carries 2n + 3 frame counts, so 23 entries mean 10 phonemes;
            // fewer than 3 entries count as none.
            const std::size_t count = part.frames.size() >= 3 ? (part.frames.size() - 3) / 2 : 0;
            // Guards the iterators below from running past the end of the chunk.
            if (next + count > phonemes.size()) {
                break;
            }
            const std::vector<std::int32_t> partPhonemes(phonemes.begin() + next,
                                                         phonemes.begin() + next + count);
            std::vector<VisemeSpan> partSpans =
                voiceVisemeSpans(partPhonemes, part.frames, speech.value.samplesPerFrame);
            if (partSpans.empty()) {
                break;
            }
            chunkSpans.insert(chunkSpans.end(), partSpans.begin(), partSpans.end());
            next += count;
        }
        // Phonemes left without timing would let the visemes drift from the sound, so the request
        // fails instead.
        if (next != phonemes.size()) {
            return Result::failure("the voice's phoneme timing does not fit its phonemes");
        }
        // Comparing addresses finds the first chunk, which has the lead-in before it and needs no
        // pause. This holds because chunks is not changed during the loop. At 22050 Hz the pause
        // is 5512 samples, added to sound and spans alike.
        if (&phonemes != &chunks.front()) {
            const auto pause = static_cast<std::int64_t>(rate) * kSentencePauseMs / 1000;
            audio.insert(audio.end(), static_cast<std::size_t>(pause), 0.0f);
            spans.push_back({"0", pause});
        }
        audio.insert(audio.end(), speech.value.samples.begin(), speech.value.samples.end());
        spans.insert(spans.end(), chunkSpans.begin(), chunkSpans.end());
        // Checked after each chunk, so an overlong text stops before the rest is rendered. Lead-in
        // and pauses count towards the 180 seconds.
        if (static_cast<std::int64_t>(audio.size()) > maxSamples) {
            return Result::failure("the text is too long to speak");
        }
    }
    // The loudness is set once over the joined audio, not chunk by chunk.
    const std::vector<std::int16_t> pcm = normalisedPcm(audio, rate);
    EngineResult<std::vector<std::uint8_t>> mp3 = encodeMp3(pcm, rate);
    if (!mp3.ok) {
        return Result::failure(mp3.error);
    }
    SpeechClip clip;
    clip.mp3 = std::move(mp3.value);
    clip.sampleRate = rate;
    clip.visemes = visemeEntries(spans, rate);
    return Result::success(std::move(clip));
}

} // namespace koutou
