#pragma once

#include "NeuralModels.h"

#include <torch/torch.h>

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

    // The model's two normalisations of a recording as a whole: of its
    // samples, and of its first layer's channels over time.
    struct Normalisation
    {
        double mean = 0.0;
        double deviation = 1.0;
        torch::Tensor scale; // per channel of the first layer
        torch::Tensor shift;
    };
    Normalisation normalisationOf(const std::vector<std::int16_t> &pcm16kMono) const;

    // The log posteriors of every token per frame of 16 kHz mono PCM,
    // computed on up to `threads` threads; a part of a longer recording is
    // normalised as that recording (`whole`) when given.
    CtcPosteriors posteriors(const std::vector<std::int16_t> &pcm16kMono, int threads = 1,
                             const Normalisation *whole = nullptr) const;
    const CtcVocabulary &vocabulary() const;

private:
    void firstLayer(const torch::Tensor &audio, torch::Tensor *out,
                    Normalisation *statistics) const;
    struct Weights;
    std::unique_ptr<Weights> m_weights;
};

} // namespace koutou::neural
