#include "WhisperModel.h"

#include "ModelFolder.h"
#include "TorchWeights.h"
#include "WhisperTokenizer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace koutou::neural {

namespace {

struct Attention
{
    Dense q, k, v, out;
};

struct Layer
{
    Norm selfNorm;
    Attention self;
    Norm crossNorm; // decoder only
    Attention cross;
    Norm ffnNorm;
    Dense fc1, fc2;
};

Attention attentionOf(const TorchWeights &w, const std::string &prefix)
{
    return {denseOf(w, prefix + ".q_proj"), denseOf(w, prefix + ".k_proj", false),
            denseOf(w, prefix + ".v_proj"), denseOf(w, prefix + ".out_proj")};
}

// The layer under `prefix` ("model.encoder.layers.0."); a decoder layer has
// the attention over the encoder's output as well.
Layer layerOf(const TorchWeights &w, const std::string &prefix, bool decoder)
{
    Layer layer;
    layer.selfNorm = normOf(w, prefix + "self_attn_layer_norm");
    layer.self = attentionOf(w, prefix + "self_attn");
    if (decoder) {
        layer.crossNorm = normOf(w, prefix + "encoder_attn_layer_norm");
        layer.cross = attentionOf(w, prefix + "encoder_attn");
    }
    layer.ffnNorm = normOf(w, prefix + "final_layer_norm");
    layer.fc1 = denseOf(w, prefix + "fc1");
    layer.fc2 = denseOf(w, prefix + "fc2");
    return layer;
}

// An attention block's output: the queries of x, scaled, over the keys and
// values given (of x itself, or of the encoder's output).
torch::Tensor attend(const Attention &attention, const torch::Tensor &x, const torch::Tensor &keys,
                     const torch::Tensor &values, double scale, int heads,
                     const torch::Tensor &mask = {})
{
    return attention.out(multiHeadAttention(attention.q(x) * scale, keys, values, heads, mask));
}

constexpr int kFftSize = 400;
constexpr int kHop = 160;
constexpr int kMelBins = 80;
constexpr int kWindowFrames = WhisperModel::kWindowSamples / kHop; // 3000

// Greedy decoding can fall into a loop, saying the same words again and
// again (most often the whole sentence once more after its end): when the
// tokens end in a second run of the same run of three or more tokens (a
// third of two tokens, a fourth of one token), the repeats are cut off and
// decoding ends.
bool endsInALoop(std::vector<int> &tokens)
{
    const std::size_t n = tokens.size();
    for (std::size_t k = 1; k <= 32; ++k) {
        const std::size_t repeats = k == 1 ? 4 : k == 2 ? 3 : 2;
        if (n < repeats * k) {
            break;
        }
        bool loop = true;
        for (std::size_t i = 0; loop && i < (repeats - 1) * k; ++i) {
            loop = tokens[n - 1 - i] == tokens[n - 1 - i - k];
        }
        if (loop) {
            tokens.resize(n - (repeats - 1) * k);
            return true;
        }
    }
    return false;
}

} // namespace

struct WhisperModel::Weights
{
    WhisperContext context = WhisperContext::Recording;
    int heads = 8;
    torch::Tensor melFilters; // [80, 201]
    torch::Tensor window;
    torch::Tensor conv1Weight, conv1Bias, conv2Weight, conv2Bias;
    torch::Tensor encoderPositions;
    std::vector<Layer> encoder;
    Norm encoderNorm;
    torch::Tensor tokenEmbedding; // [vocab, d], also the output projection
    torch::Tensor decoderPositions;
    std::vector<Layer> decoder;
    Norm decoderNorm;
    std::vector<int> prompt;
    std::vector<int> suppress;      // never generated
    std::vector<int> beginSuppress; // not as the first token
    int endOfText = 0;
    int firstSpecial = 0;
    std::unique_ptr<WhisperTokenizer> tokenizer;
};

WhisperModel::WhisperModel(const std::filesystem::path &folder, WhisperContext context)
    : m_weights(std::make_unique<Weights>())
{
    c10::InferenceMode inference;
    Weights &w = *m_weights;
    w.context = context;
    const nlohmann::json config = readModelJson(folder / "config.json");
    if (config.value("model_type", "") != "whisper" ||
        config.value("num_mel_bins", 0) != kMelBins) {
        throw std::runtime_error(folder.string() + " does not hold a whisper model");
    }
    const nlohmann::json preprocessor = readModelJson(folder / "preprocessor_config.json");
    const nlohmann::json generation = readModelJson(folder / "generation_config.json");
    w.heads = config.value("encoder_attention_heads", 8);
    if (config.value("decoder_attention_heads", 8) != w.heads) {
        throw std::runtime_error("the recognition model's encoder and decoder differ in heads");
    }
    const int d = config.value("d_model", 512);

    // The mel filter bank as the model's preprocessor ships it.
    const auto &filters = preprocessor.at("mel_filters");
    if (!filters.is_array() || filters.size() != kMelBins) {
        throw std::runtime_error("preprocessor_config.json has no mel filter bank");
    }
    std::vector<float> bank;
    for (const auto &row : filters) {
        if (!row.is_array() || row.size() != kFftSize / 2 + 1) {
            throw std::runtime_error("preprocessor_config.json has a malformed mel filter bank");
        }
        for (const auto &value : row) {
            bank.push_back(value.get<float>());
        }
    }
    w.melFilters =
        torch::from_blob(bank.data(), {kMelBins, kFftSize / 2 + 1}, torch::kFloat32).clone();
    w.window = torch::hann_window(kFftSize, true, torch::kFloat32);

    const TorchWeights weights(folder / "model.safetensors");
    w.conv1Weight = weights.get("model.encoder.conv1.weight", {d, kMelBins, 3});
    w.conv1Bias = weights.get("model.encoder.conv1.bias");
    w.conv2Weight = weights.get("model.encoder.conv2.weight", {d, d, 3});
    w.conv2Bias = weights.get("model.encoder.conv2.bias");
    w.encoderPositions = weights.get("model.encoder.embed_positions.weight");
    for (int i = 0; i < config.value("encoder_layers", 6); ++i) {
        w.encoder.push_back(
            layerOf(weights, "model.encoder.layers." + std::to_string(i) + ".", false));
    }
    w.encoderNorm = normOf(weights, "model.encoder.layer_norm");
    w.tokenEmbedding = weights.get("model.decoder.embed_tokens.weight");
    w.decoderPositions = weights.get("model.decoder.embed_positions.weight");
    for (int i = 0; i < config.value("decoder_layers", 6); ++i) {
        w.decoder.push_back(
            layerOf(weights, "model.decoder.layers." + std::to_string(i) + ".", true));
    }
    w.decoderNorm = normOf(weights, "model.decoder.layer_norm");

    w.tokenizer = std::make_unique<WhisperTokenizer>(folder);
    const int start = w.tokenizer->special("<|startoftranscript|>");
    const int english = w.tokenizer->special("<|en|>");
    const int transcribe = w.tokenizer->special("<|transcribe|>");
    const int noTimestamps = w.tokenizer->special("<|notimestamps|>");
    if (start < 0 || english < 0 || transcribe < 0 || noTimestamps < 0) {
        throw std::runtime_error("the recognition vocabulary lacks its prompt tokens");
    }
    w.prompt = {start, english, transcribe, noTimestamps};
    w.endOfText = w.tokenizer->endOfText();
    w.firstSpecial = w.endOfText + 1;
    for (const auto &id : generation.value("suppress_tokens", nlohmann::json::array())) {
        w.suppress.push_back(id.get<int>());
    }
    for (const auto &id : generation.value("begin_suppress_tokens", nlohmann::json::array())) {
        w.beginSuppress.push_back(id.get<int>());
    }
    const int vocabulary = static_cast<int>(w.tokenEmbedding.size(0));
    for (const int id : w.prompt) {
        if (id >= vocabulary) {
            throw std::runtime_error("the recognition vocabulary and model differ");
        }
    }
}

WhisperModel::~WhisperModel() = default;

std::vector<float> WhisperModel::logMel(const std::vector<std::int16_t> &pcm16kMono) const
{
    c10::InferenceMode inference;
    const Weights &w = *m_weights;
    std::vector<float> samples(kWindowSamples, 0.0f);
    const std::size_t n = std::min<std::size_t>(pcm16kMono.size(), kWindowSamples);
    for (std::size_t i = 0; i < n; ++i) {
        samples[i] = pcm16kMono[i] / 32768.0f;
    }
    const torch::Tensor audio = torch::from_blob(samples.data(), {kWindowSamples}, torch::kFloat32);
    const torch::Tensor spectrum =
        torch::stft(audio, kFftSize, kHop, kFftSize, w.window, true, "reflect", false, true, true);
    const torch::Tensor power = spectrum.abs().pow(2).narrow(1, 0, kWindowFrames);
    torch::Tensor mel = torch::matmul(w.melFilters, power).clamp_min(1e-10).log10();
    mel = torch::maximum(mel, mel.max() - 8.0);
    mel = ((mel + 4.0) / 4.0).contiguous();
    return {mel.data_ptr<float>(), mel.data_ptr<float>() + mel.numel()};
}

std::string WhisperModel::transcribe(const std::vector<std::int16_t> &pcm16kMono) const
{
    c10::InferenceMode inference;
    const Weights &w = *m_weights;
    std::vector<float> mel = logMel(pcm16kMono);
    int frames = kWindowFrames;
    const auto samples =
        static_cast<long>(std::min<std::size_t>(pcm16kMono.size(), kWindowSamples));
    if (w.context == WhisperContext::Recording) {
        // The recording and one second more, in whole pairs of frames.
        frames = static_cast<int>(std::min<long>(kWindowFrames, (samples + kSampleRate) / kHop));
        frames += frames % 2;
    }
    torch::Tensor input =
        torch::from_blob(mel.data(), {1, kMelBins, kWindowFrames}, torch::kFloat32)
            .narrow(2, 0, frames);

    // Encoder.
    torch::Tensor h = torch::gelu(torch::conv1d(input, w.conv1Weight, w.conv1Bias, 1, 1));
    h = torch::gelu(torch::conv1d(h, w.conv2Weight, w.conv2Bias, 2, 1)).transpose(1, 2);
    h = h + w.encoderPositions.narrow(0, 0, h.size(1));
    const int d = static_cast<int>(h.size(2));
    const double scale = 1.0 / std::sqrt(double(d / w.heads));
    for (const Layer &layer : w.encoder) {
        const torch::Tensor x = layer.selfNorm(h);
        h = h + attend(layer.self, x, layer.self.k(x), layer.self.v(x), scale, w.heads);
        h = h + layer.fc2(torch::gelu(layer.fc1(layer.ffnNorm(h))));
    }
    const torch::Tensor encoded = w.encoderNorm(h);

    // Greedy decoding with the keys and values of earlier tokens kept.
    std::vector<torch::Tensor> crossKeys;
    std::vector<torch::Tensor> crossValues;
    for (const Layer &layer : w.decoder) {
        crossKeys.push_back(layer.cross.k(encoded));
        crossValues.push_back(layer.cross.v(encoded));
    }
    std::vector<torch::Tensor> selfKeys(w.decoder.size());
    std::vector<torch::Tensor> selfValues(w.decoder.size());
    const auto maxPositions = static_cast<int>(w.decoderPositions.size(0));
    // About four tokens a second are spoken; a loop of repeats stops there.
    const int maxTokens = std::min<int>(maxPositions - static_cast<int>(w.prompt.size()),
                                        16 + static_cast<int>(6 * samples / kSampleRate));
    const int vocabulary = static_cast<int>(w.tokenEmbedding.size(0));
    torch::Tensor suppressMask = torch::zeros({vocabulary}, torch::kFloat32);
    const float minusInfinity = -std::numeric_limits<float>::infinity();
    for (const int id : w.suppress) {
        if (id >= 0 && id < vocabulary) {
            suppressMask[id] = minusInfinity;
        }
    }
    if (w.firstSpecial < vocabulary) {
        suppressMask.narrow(0, w.firstSpecial, vocabulary - w.firstSpecial).fill_(minusInfinity);
    }

    std::vector<int> tokens = w.prompt;
    std::vector<int> generated;
    int position = 0;
    std::vector<std::int64_t> step(w.prompt.begin(), w.prompt.end());
    for (int i = 0; i <= maxTokens; ++i) {
        const auto count = static_cast<long>(step.size());
        const torch::Tensor ids = torch::tensor(step, torch::kInt64);
        torch::Tensor x = (torch::embedding(w.tokenEmbedding, ids) +
                           w.decoderPositions.narrow(0, position, count))
                              .unsqueeze(0);
        torch::Tensor mask;
        if (count > 1) {
            mask = torch::full({count, count}, minusInfinity).triu(1);
        }
        for (std::size_t l = 0; l < w.decoder.size(); ++l) {
            const Layer &layer = w.decoder[l];
            const torch::Tensor y = layer.selfNorm(x);
            torch::Tensor k = layer.self.k(y);
            torch::Tensor v = layer.self.v(y);
            if (selfKeys[l].defined()) {
                k = torch::cat({selfKeys[l], k}, 1);
                v = torch::cat({selfValues[l], v}, 1);
            }
            selfKeys[l] = k;
            selfValues[l] = v;
            x = x + attend(layer.self, y, k, v, scale, w.heads, mask);
            const torch::Tensor z = layer.crossNorm(x);
            x = x + attend(layer.cross, z, crossKeys[l], crossValues[l], scale, w.heads);
            x = x + layer.fc2(torch::gelu(layer.fc1(layer.ffnNorm(x))));
        }
        const torch::Tensor last = w.decoderNorm(x.select(1, count - 1).squeeze(0));
        torch::Tensor logits = torch::matmul(w.tokenEmbedding, last) + suppressMask;
        if (generated.empty()) {
            for (const int id : w.beginSuppress) {
                if (id >= 0 && id < vocabulary) {
                    logits[id] = minusInfinity;
                }
            }
        }
        if (i == maxTokens) {
            break;
        }
        const int next = static_cast<int>(logits.argmax().item<std::int64_t>());
        if (next == w.endOfText) {
            break;
        }
        generated.push_back(next);
        if (endsInALoop(generated)) {
            break;
        }
        position += static_cast<int>(count);
        step = {next};
    }
    return w.tokenizer->decode(generated);
}

} // namespace koutou::neural
