#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace koutou::neural {

// How much of the encoder's 30 s window a recording fills.
enum class WhisperContext
{
    Full,     // the whole window, as the model was trained
    Recording // only the recording's frames (and a second more): much faster
};

// An encoder-decoder speech recognition model (log-mel front end,
// transformer encoder, transformer decoder over a byte-level BPE
// vocabulary) read from a model folder's "config.json",
// "preprocessor_config.json", "generation_config.json", the vocabulary
// files and "model.safetensors". Transcribes English, greedily or by beam
// search.
// Throws std::runtime_error when the folder holds another model.
// Inference is thread-safe (the weights are only read).
class WhisperModel
{
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kWindowSamples = 30 * kSampleRate;

    explicit WhisperModel(const std::filesystem::path &folder,
                          WhisperContext context = WhisperContext::Recording);
    ~WhisperModel();

    // What was said in up to 30 s of 16 kHz mono PCM (later samples are
    // left out), as text; the encoder's layers and the decoder's largest
    // products are split over up to `threads` threads.
    // `beam` hypotheses are followed (1: greedy decoding).
    std::string transcribe(const std::vector<std::int16_t> &pcm16kMono, int threads = 1,
                           int beam = 1) const;

    // The log-mel spectrogram the encoder reads: 80 rows of 3000 frames.
    std::vector<float> logMel(const std::vector<std::int16_t> &pcm16kMono) const;

private:
    struct Weights;
    std::unique_ptr<Weights> m_weights;
};

} // namespace koutou::neural
