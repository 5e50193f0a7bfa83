#include "Wav2Vec2Model.h"

#include "ModelFolder.h"
#include "TorchWeights.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace koutou::neural {

namespace {

struct EncoderLayer
{
    Dense q, k, v, out;
    Norm norm;
    Dense intermediate, output;
    Norm finalNorm;
};

} // namespace

struct Wav2Vec2Model::Weights
{
    int heads = 12;
    std::vector<torch::Tensor> conv; // feature encoder, no bias
    std::vector<int> strides;
    Norm groupNorm; // after the first convolution, per channel
    Norm projectionNorm;
    Dense projection;
    torch::Tensor positionWeight; // weight-normed, groups
    torch::Tensor positionBias;
    int positionGroups = 16;
    int positionKernel = 128;
    Norm encoderNorm;
    std::vector<EncoderLayer> layers;
    Dense head;
    CtcVocabulary vocabulary;
};

Wav2Vec2Model::Wav2Vec2Model(const std::filesystem::path &folder)
    : m_weights(std::make_unique<Weights>())
{
    torch::NoGradGuard noGrad;
    const nlohmann::json config = readModelJson(folder / "config.json");
    if (config.value("model_type", "") != "wav2vec2" ||
        config.value("feat_extract_norm", "") != "group" ||
        config.value("do_stable_layer_norm", true)) {
        throw std::runtime_error(folder.string() + " does not hold a wav2vec2 base CTC model");
    }
    Weights &w = *m_weights;
    w.heads = config.value("num_attention_heads", 12);
    w.positionGroups = config.value("num_conv_pos_embedding_groups", 16);
    w.positionKernel = config.value("num_conv_pos_embeddings", 128);
    const double eps = config.value("layer_norm_eps", 1e-5);
    const int layers = config.value("num_hidden_layers", 12);
    for (const auto &stride : config.at("conv_stride")) {
        w.strides.push_back(stride.get<int>());
    }

    const TorchWeights weights(folder / "model.safetensors");
    const std::string p = "wav2vec2.";
    for (std::size_t i = 0; i < w.strides.size(); ++i) {
        w.conv.push_back(
            weights.get(p + "feature_extractor.conv_layers." + std::to_string(i) + ".conv.weight"));
    }
    w.groupNorm = normOf(weights, p + "feature_extractor.conv_layers.0.layer_norm", eps);
    w.projectionNorm = normOf(weights, p + "feature_projection.layer_norm", eps);
    w.projection = denseOf(weights, p + "feature_projection.projection");
    // Weight normalisation over the kernel dimension: w = g v / |v|.
    const torch::Tensor g = weights.get(p + "encoder.pos_conv_embed.conv.weight_g");
    const torch::Tensor v = weights.get(p + "encoder.pos_conv_embed.conv.weight_v");
    w.positionWeight = v * (g / v.pow(2).sum(at::IntArrayRef{0, 1}, true).sqrt());
    w.positionBias = weights.get(p + "encoder.pos_conv_embed.conv.bias");
    w.encoderNorm = normOf(weights, p + "encoder.layer_norm", eps);
    for (int i = 0; i < layers; ++i) {
        const std::string l = p + "encoder.layers." + std::to_string(i) + ".";
        w.layers.push_back(
            {denseOf(weights, l + "attention.q_proj"), denseOf(weights, l + "attention.k_proj"),
             denseOf(weights, l + "attention.v_proj"), denseOf(weights, l + "attention.out_proj"),
             normOf(weights, l + "layer_norm", eps),
             denseOf(weights, l + "feed_forward.intermediate_dense"),
             denseOf(weights, l + "feed_forward.output_dense"),
             normOf(weights, l + "final_layer_norm", eps)});
    }
    w.head = denseOf(weights, "lm_head");

    const nlohmann::json vocab = readModelJson(folder / "vocab.json");
    const int tokens = static_cast<int>(w.head.weight.size(0));
    for (const auto &[token, id] : vocab.items()) {
        const int index = id.get<int>();
        if (index < 0 || index >= tokens) {
            throw std::runtime_error("vocab.json names a token the model does not have");
        }
        if (token == "<pad>") {
            w.vocabulary.blank = index;
        } else if (token == "|") {
            w.vocabulary.separator = index;
        } else if (token.size() == 1) {
            w.vocabulary.letterToken[static_cast<unsigned char>(token[0]) & 0x7f] = index;
        }
    }
}

Wav2Vec2Model::~Wav2Vec2Model() = default;

const CtcVocabulary &Wav2Vec2Model::vocabulary() const
{
    return m_weights->vocabulary;
}

CtcPosteriors Wav2Vec2Model::posteriors(const std::vector<std::int16_t> &pcm16kMono) const
{
    torch::NoGradGuard noGrad;
    const Weights &w = *m_weights;
    CtcPosteriors result;
    if (pcm16kMono.size() < 400) {
        return result;
    }
    std::vector<float> samples(pcm16kMono.begin(), pcm16kMono.end());
    torch::Tensor x = torch::from_blob(samples.data(), {1, 1, static_cast<long>(samples.size())},
                                       torch::kFloat32);
    // Zero mean, unit variance.
    x = (x - x.mean()) / torch::sqrt(x.var(false) + 1e-7);

    torch::Tensor h = x;
    for (std::size_t i = 0; i < w.conv.size(); ++i) {
        h = torch::conv1d(h, w.conv[i], {}, w.strides[i]);
        if (i == 0) {
            h = torch::group_norm(h, h.size(1), w.groupNorm.weight, w.groupNorm.bias,
                                  w.groupNorm.eps);
        }
        h = torch::gelu(h);
    }
    h = w.projection(w.projectionNorm(h.transpose(1, 2))); // [1, T, 768]

    torch::Tensor position = torch::conv1d(h.transpose(1, 2), w.positionWeight, w.positionBias, 1,
                                           w.positionKernel / 2, 1, w.positionGroups);
    if (w.positionKernel % 2 == 0) {
        position = position.narrow(2, 0, position.size(2) - 1);
    }
    h = w.encoderNorm(h + torch::gelu(position).transpose(1, 2));

    const double scale = 1.0 / std::sqrt(double(h.size(2) / w.heads));
    for (const EncoderLayer &layer : w.layers) {
        const torch::Tensor attended =
            layer.out(multiHeadAttention(layer.q(h) * scale, layer.k(h), layer.v(h), w.heads));
        h = layer.norm(h + attended);
        h = layer.finalNorm(h + layer.output(torch::gelu(layer.intermediate(h))));
    }
    const torch::Tensor logProbs = torch::log_softmax(w.head(h), -1).squeeze(0).contiguous();
    result.frames = static_cast<int>(logProbs.size(0));
    result.tokens = static_cast<int>(logProbs.size(1));
    result.logProbs.assign(logProbs.data_ptr<float>(),
                           logProbs.data_ptr<float>() + logProbs.numel());
    return result;
}

} // namespace koutou::neural
