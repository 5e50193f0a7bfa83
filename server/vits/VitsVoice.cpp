/*
 * Loads a voice model from a folder and turns phoneme code points into timed audio through the
 * sherpa-onnx C API. load checks the files, creates the runtime's handle and passes it to a
 * VitsVoice, which owns it until its destructor runs. speak builds a fresh configuration for each
 * call, lets the runtime render, and has splitVitsOutput separate sound from durations.
 */
#include "VitsVoice.h"

#include <sherpa-onnx/c-api/c-api.h>

#include <algorithm>
#include <cstring>

namespace koutou {

namespace {

const SherpaOnnxOfflineTts *handle(const void *tts)
{
    return static_cast<const SherpaOnnxOfflineTts *>(tts);
}

} // namespace

VitsVoice::VitsVoice(const void *tts, int sampleRate, int samplesPerFrame)
    : m_tts(tts), m_sampleRate(sampleRate), m_samplesPerFrame(samplesPerFrame)
{
}

VitsVoice::~VitsVoice()
{
    SherpaOnnxDestroyOfflineTts(handle(m_tts));
}

EngineResult<std::unique_ptr<VitsVoice>> VitsVoice::load(const VitsVoiceSettings &settings)
{
    using Result = EngineResult<std::unique_ptr<VitsVoice>>;
    const std::string model = (settings.folder / "model.onnx").string();
    const std::string tokens = (settings.folder / "tokens.txt").string();
    // With an error code the file checks return false instead of throwing, so an unreadable path
    // also ends as a failure result.
    std::error_code error;
    if (!std::filesystem::is_regular_file(model, error) ||
        !std::filesystem::is_regular_file(tokens, error)) {
        return Result::failure("no prepared voice in " + settings.folder.string());
    }
    SherpaOnnxOfflineTtsConfig config;
    std::memset(&config, 0, sizeof config);
    // The configuration holds bare pointers into model and tokens, so both strings must live until
    // the create call returns.
    config.model.vits.model = model.c_str();
    config.model.vits.tokens = tokens.c_str();
    config.model.vits.noise_scale = settings.noiseScale;
    config.model.vits.noise_scale_w = settings.noiseW;
    config.model.vits.length_scale = 1.0f;
    config.model.num_threads = settings.threads;
    config.model.provider = "cpu";
    config.max_num_sentences = 1;
    const SherpaOnnxOfflineTts *tts = SherpaOnnxCreateOfflineTts(&config);
    if (tts == nullptr) {
        return Result::failure("the voice in " + settings.folder.string() + " cannot be loaded");
    }
    const int rate = SherpaOnnxOfflineTtsSampleRate(tts);
    return Result::success(
        std::unique_ptr<VitsVoice>(new VitsVoice(tts, rate, settings.samplesPerFrame)));
}

EngineResult<VitsSpeech> VitsVoice::speak(const std::vector<std::int32_t> &phonemes,
                                          float lengthScale) const
{
    using Result = EngineResult<VitsSpeech>;
    if (phonemes.empty()) {
        return Result::failure("no phonemes to speak");
    }
    SherpaOnnxGenerationConfig generation;
    std::memset(&generation, 0, sizeof generation);
    // The runtime takes a speed, the inverse of a length scale: 1.25 becomes 0.8. Zero or a
    // negative scale falls back to normal speed.
    generation.speed = lengthScale > 0 ? 1.0f / lengthScale : 1.0f;
    generation.silence_scale = 1.0f; // pauses as the voice makes them (the lips follow them)
    const auto length = static_cast<std::int32_t>(phonemes.size());
    generation.phoneme_codepoints = phonemes.data();
    generation.phoneme_codepoints_lens = &length;
    generation.phoneme_codepoints_num_sentences = 1;
    const SherpaOnnxGeneratedAudio *audio =
        SherpaOnnxOfflineTtsGenerateWithConfig(handle(m_tts), "", &generation, nullptr, nullptr);
    if (audio == nullptr) {
        return Result::failure("the voice could not speak");
    }
    // The split must come before the destroy call below, which frees the samples it reads. A
    // negative n is clamped first, since as a size_t it would become a huge count.
    EngineResult<VitsSpeech> speech =
        splitVitsOutput(audio->samples, static_cast<std::size_t>(std::max(audio->n, 0)),
                        audio->sample_rate, m_samplesPerFrame);
    SherpaOnnxDestroyOfflineTtsGeneratedAudio(audio);
    return speech;
}

} // namespace koutou
