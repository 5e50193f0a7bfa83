#pragma once

#include "NeuralModels.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace koutou::neural {

// A wav2vec 2.0 CTC model over letters (the "base" shape: a convolutional
// feature encoder, a convolutional position embedding and twelve
// post-norm transformer layers), read from a model folder's
// "config.json", "vocab.json" and "model.safetensors". Throws
// std::runtime_error when the folder holds another model. Inference is
// thread-safe (the weights are only read).
class Wav2Vec2Model
{
public:
    static constexpr double kFramesPerSecond = 50.0; // one frame per 320 samples

    explicit Wav2Vec2Model(const std::filesystem::path &folder);
    ~Wav2Vec2Model();

    // The log posteriors of every token per frame of 16 kHz mono PCM,
    // computed on up to `threads` threads.
    CtcPosteriors posteriors(const std::vector<std::int16_t> &pcm16kMono, int threads = 1) const;
    const CtcVocabulary &vocabulary() const;

private:
    struct Weights;
    std::unique_ptr<Weights> m_weights;
};

} // namespace koutou::neural
