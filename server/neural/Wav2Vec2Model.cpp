/*
 * Loads a wav2vec2 CTC model from a folder and turns 16 kHz samples into log probabilities per
 * frame and token. The constructor fills m_weights, which the other methods then read without
 * changing it. posteriors takes the samples through firstLayer, the later convolutions, the
 * projection, the position embedding, the transformer layers and the head. normalisationOf runs
 * just the first of these steps to collect statistics; given to posteriors, they let a piece of a
 * recording be normalised as part of the whole.
 */
#include "Wav2Vec2Model.h"

#include "ModelFolder.h"
#include "RowParallel.h"
#include "TorchWeights.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace koutou::neural {

namespace {

// A convolution without bias over time-major rows ([L, C] → [T, O]),
// followed by GELU: one matrix product per tap of the kernel over a strided
// view of the rows (no copy of the windows), the output frames in parts.
// `taps` holds the kernel's taps, [O, C] each.
torch::Tensor convolveInParts(const torch::Tensor &x, const std::vector<torch::Tensor> &taps,
                              int stride, int threads)
{
    const auto kernel = static_cast<std::int64_t>(taps.size());
    // Counts the windows that fit completely: 399 rows with a kernel of 3 and a stride of 2 give
    // 396 / 2 + 1 = 199 frames. x must have at least as many rows as the kernel has taps.
    const std::int64_t frames = (x.size(0) - kernel) / stride + 1;
    torch::Tensor y = torch::empty({frames, taps.front().size(0)}, x.options());
    const int parts = partsFor(frames, threads, 256);
    runInParts(parts, [&](int part) {
        const RowRange r = rowsOfPart(frames, parts, part);
        torch::Tensor slice = y.narrow(0, r.begin, r.count);
        // The sum of the taps' products is the convolution. With stride 2, a part of frames 100 to
        // 149 reads for tap 1 from row 201 over 99 rows, of which each second one is taken: 50
        // rows for 50 frames.
        for (std::int64_t j = 0; j < kernel; ++j) {
            // Rows j + stride t of the input, for the part's frames t.
            const torch::Tensor rows = x.narrow(0, r.begin * stride + j, (r.count - 1) * stride + 1)
                                           .slice(0, 0, (r.count - 1) * stride + 1, stride);
            // The first tap overwrites the slice, whose memory is uninitialised; the later ones
            // add to it.
            if (j == 0) {
                torch::mm_out(slice, rows, taps[j].t());
            } else {
                slice.addmm_(rows, taps[j].t());
            }
        }
        // GELU is not linear, so it has to wait until all taps are summed.
        slice.copy_(torch::gelu(slice));
    });
    return y;
}

} // namespace

// `strides` has an entry for the first convolution too, which convTaps leaves out: convTaps[i]
// goes with strides[i + 1].
struct Wav2Vec2Model::Weights
{
    int heads = 12;
    torch::Tensor firstConv;                          // feature encoder, no bias
    std::vector<std::vector<torch::Tensor>> convTaps; // the later layers, per tap [O, C]
    std::vector<int> strides;
    Norm groupNorm; // after the first convolution, per channel
    Norm projectionNorm;
    Dense projection;
    torch::Tensor positionWeight; // weight-normed, groups
    torch::Tensor positionBias;
    int positionGroups = 16;
    int positionKernel = 128;
    Norm encoderNorm;
    std::vector<TransformerLayer> layers;
    Dense head;
    CtcVocabulary vocabulary;
};

Wav2Vec2Model::Wav2Vec2Model(const std::filesystem::path &folder)
    : m_weights(std::make_unique<Weights>())
{
    c10::InferenceMode inference;
    const nlohmann::json config = readModelJson(folder / "config.json");
    // The defaults are chosen to fail: a config without one of these keys is refused, as the run
    // below is written for group normalisation in the first layer and post-norm transformer
    // layers.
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
    // The number of strides also sets how many convolution layers are loaded.
    for (const auto &stride : config.at("conv_stride")) {
        w.strides.push_back(stride.get<int>());
    }

    const TorchWeights weights(folder / "model.safetensors");
    const std::string p = "wav2vec2.";
    for (std::size_t i = 0; i < w.strides.size(); ++i) {
        const torch::Tensor weight =
            weights.get(p + "feature_extractor.conv_layers." + std::to_string(i) + ".conv.weight");
        if (i == 0) {
            w.firstConv = weight;
            continue;
        }
        std::vector<torch::Tensor> taps;
        for (std::int64_t j = 0; j < weight.size(2); ++j) {
            // Selecting along the last dimension leaves the values spread out in memory;
            // contiguous packs each tap into a dense [O, C] matrix for the products in
            // convolveInParts.
            taps.push_back(weight.select(2, j).contiguous());
        }
        w.convTaps.push_back(std::move(taps));
    }
    w.groupNorm = normOf(weights, p + "feature_extractor.conv_layers.0.layer_norm", eps);
    w.projectionNorm = normOf(weights, p + "feature_projection.layer_norm", eps);
    w.projection = denseOf(weights, p + "feature_projection.projection");
    // Weight normalisation over the kernel dimension: w = g v / |v|.
    const torch::Tensor g = weights.get(p + "encoder.pos_conv_embed.conv.weight_g");
    const torch::Tensor v = weights.get(p + "encoder.pos_conv_embed.conv.weight_v");
    // Summing over the first two dimensions while keeping them gives [1, 1, K], one length for
    // each kernel position, which broadcasts over v. Done once here, so a run uses the finished
    // weight.
    w.positionWeight = v * (g / v.pow(2).sum(at::IntArrayRef{0, 1}, true).sqrt());
    w.positionBias = weights.get(p + "encoder.pos_conv_embed.conv.bias");
    w.encoderNorm = normOf(weights, p + "encoder.layer_norm", eps);
    for (int i = 0; i < layers; ++i) {
        const std::string l = p + "encoder.layers." + std::to_string(i) + ".";
        // The values follow the order of TransformerLayer's fields: layer_norm is the norm of the
        // attention block, final_layer_norm that of the feed-forward block. The stack must be
        // queries, keys, values, as runTransformerLayer cuts it.
        w.layers.push_back({stackedDenseOf(weights, l + "attention.q_proj", l + "attention.k_proj",
                                           l + "attention.v_proj"),
                            denseOf(weights, l + "attention.out_proj"),
                            normOf(weights, l + "layer_norm", eps),
                            denseOf(weights, l + "feed_forward.intermediate_dense"),
                            denseOf(weights, l + "feed_forward.output_dense"),
                            normOf(weights, l + "final_layer_norm", eps)});
    }
    w.head = denseOf(weights, "lm_head");

    const nlohmann::json vocab = readModelJson(folder / "vocab.json");
    // The head has one output per token, so the check below keeps vocabulary indices within a
    // frame's log probabilities.
    const int tokens = static_cast<int>(w.head.weight.size(0));
    for (const auto &[token, id] : vocab.items()) {
        const int index = id.get<int>();
        if (index < 0 || index >= tokens) {
            throw std::runtime_error("vocab.json names a token the model does not have");
        }
        // The separator has to be tested before the single characters, or it would be stored as a
        // letter. Other tokens of more than one byte are passed over.
        if (token == "<pad>") {
            w.vocabulary.blank = index;
        } else if (token == "|") {
            w.vocabulary.separator = index;
        } else if (token.size() == 1) {
            // The mask keeps the index below 128.
            w.vocabulary.letterToken[static_cast<unsigned char>(token[0]) & 0x7f] = index;
        }
    }
}

// Defined here because destroying m_weights needs the complete Weights type.
Wav2Vec2Model::~Wav2Vec2Model() = default;

const CtcVocabulary &Wav2Vec2Model::vocabulary() const
{
    return m_weights->vocabulary;
}

// Gives the mean and deviation of the samples and, through firstLayer, the scale and shift of each
// channel. It must prepare the samples just as posteriors does, or the statistics would not fit
// the values they are applied to there. Fewer than 400 samples return a Normalisation as
// constructed.
Wav2Vec2Model::Normalisation
Wav2Vec2Model::normalisationOf(const std::vector<std::int16_t> &pcm16kMono) const
{
    c10::InferenceMode inference;
    const Weights &w = *m_weights;
    Normalisation n;
    if (pcm16kMono.size() < 400) {
        return n;
    }
    // from_blob doesn't copy, so `samples` has to outlive the tensor made over it.
    std::vector<float> samples(pcm16kMono.begin(), pcm16kMono.end());
    torch::Tensor x =
        torch::from_blob(samples.data(), {static_cast<long>(samples.size()), 1}, torch::kFloat32);
    n.mean = x.mean().item<double>();
    // The variance divides by n, not n - 1. The small term keeps the deviation above zero for
    // constant input such as digital silence.
    n.deviation = std::sqrt(x.var(false).item<double>() + 1e-7);
    x = (x - n.mean) / n.deviation;
    const torch::Tensor audio = x.t().unsqueeze(0);
    // Without an output tensor the frames of a piece are dropped once they are summed, so memory
    // stays small for long recordings.
    firstLayer(audio, nullptr, &n);
    return n;
}

// The first layer's output ([frames, C], into `out` when given) and, when
// `statistics` is given, its per-channel normalisation over these frames.
void Wav2Vec2Model::firstLayer(const torch::Tensor &audio, torch::Tensor *out,
                               Normalisation *statistics) const
{
    const Weights &w = *m_weights;
    const std::int64_t kernel = w.firstConv.size(2);
    const std::int64_t stride = w.strides[0];
    const std::int64_t frames = (audio.size(2) - kernel) / stride + 1;
    constexpr std::int64_t kPiece = 1024;
    if (out) {
        *out = torch::empty({frames, w.firstConv.size(0)}, torch::kFloat32);
    }
    // Running sums per channel in double, since many float values are added up over a long
    // recording.
    torch::Tensor sum = torch::zeros({w.firstConv.size(0)}, torch::kFloat64);
    torch::Tensor squares = torch::zeros_like(sum);
    // Frame `first` begins at sample first * stride, and `count` frames need (count - 1) * stride
    // + kernel samples, so the pieces give the same frames as one long convolution. With kernel 10
    // and stride 5 the second piece starts at sample 5120, and a full one reads 5125 samples, 5 of
    // them shared with its neighbour.
    for (std::int64_t first = 0; first < frames; first += kPiece) {
        const std::int64_t count = std::min(kPiece, frames - first);
        const torch::Tensor y =
            torch::conv1d(audio.narrow(2, first * stride, (count - 1) * stride + kernel),
                          w.firstConv, {}, stride)
                .squeeze(0)
                .t(); // [count, C]
        if (out) {
            out->narrow(0, first, count).copy_(y);
        }
        if (statistics) {
            const torch::Tensor wide = y.to(torch::kFloat64);
            sum += wide.sum(0);
            squares += wide.pow(2).sum(0);
        }
    }
    if (statistics) {
        const torch::Tensor mean = sum / double(frames);
        // Mean of the squares less the square of the mean: values 1 and 3 give 5 - 4 = 1. Rounding
        // can push a nearly constant channel slightly below zero, which the clamp prevents.
        const torch::Tensor variance = (squares / double(frames) - mean.pow(2)).clamp_min(0);
        // Folds the normalisation and its learned weight and bias into x * scale + shift, where
        // weight * (x - mean) / sqrt(variance + eps) + bias is multiplied out. A caller can then
        // apply it piece by piece without knowing the mean.
        const torch::Tensor scale =
            (w.groupNorm.weight.to(torch::kFloat64) / (variance + w.groupNorm.eps).sqrt());
        const torch::Tensor shift = w.groupNorm.bias.to(torch::kFloat64) - mean * scale;
        statistics->scale = scale.to(torch::kFloat32);
        statistics->shift = shift.to(torch::kFloat32);
    }
}

// With `whole`, both the samples and the first layer's channels are normalised by its values
// instead of by this input's own. It has to come from normalisationOf of the same model. Fewer
// than 400 samples return a result without frames.
CtcPosteriors Wav2Vec2Model::posteriors(const std::vector<std::int16_t> &pcm16kMono, int threads,
                                        const Normalisation *whole) const
{
    c10::InferenceMode inference;
    const Weights &w = *m_weights;
    CtcPosteriors result;
    if (pcm16kMono.size() < 400) {
        return result;
    }
    std::vector<float> samples(pcm16kMono.begin(), pcm16kMono.end());
    torch::Tensor x =
        torch::from_blob(samples.data(), {static_cast<long>(samples.size()), 1}, torch::kFloat32);
    // Zero mean, unit variance.
    x = whole ? (x - whole->mean) / whole->deviation
              : (x - x.mean()) / torch::sqrt(x.var(false) + 1e-7);

    // The feature encoder, time-major ([frames, channels]). Its first layer
    // has the most frames by far: it is made a piece of frames at a time
    // into its output, which is then normalised per channel over the whole
    // recording in place, so no more than one copy of it is ever held.
    const torch::Tensor audio = x.t().unsqueeze(0); // [1, 1, samples]
    torch::Tensor h;
    Normalisation own;
    // `own` is filled just when `whole` is missing; `n` then refers to whichever of the two holds
    // the statistics.
    firstLayer(audio, &h, whole ? nullptr : &own);
    const Normalisation &n = whole ? *whole : own;
    constexpr std::int64_t kPiece = 1024;
    const std::int64_t frames = h.size(0);
    for (std::int64_t first = 0; first < frames; first += kPiece) {
        // A view of h, so the copy below replaces the rows in place, and the temporaries are no
        // larger than one piece.
        torch::Tensor rows = h.narrow(0, first, std::min(kPiece, frames - first));
        rows.copy_(torch::gelu(rows * n.scale + n.shift));
    }
    for (std::size_t i = 0; i < w.convTaps.size(); ++i) {
        // Each layer's output frames are the next layer's input rows, so the layers run one after
        // another and just the frames within one are split.
        h = convolveInParts(h, w.convTaps[i], w.strides[i + 1], threads);
    }
    h = denseInParts(w.projection, w.projectionNorm(h), threads); // [T, 768]

    // The position embedding: a grouped convolution, its groups in parts.
    const torch::Tensor channels = h.t().unsqueeze(0); // [1, 768, T]
    torch::Tensor position = torch::empty_like(channels);
    // The channels must divide evenly among the groups: 768 channels in 16 groups make 48 each.
    // With 4 parts, a part takes 4 groups, or 192 channels.
    const std::int64_t perGroup = h.size(1) / w.positionGroups;
    // A minimum of 1 lets a single group be a part, so there are as many parts as threads, up to
    // the number of groups.
    const int parts = partsFor(w.positionGroups, threads, 1);
    // Groups don't read each other's channels, so a part can run as a smaller convolution over its
    // own channels, weights and biases, with its own group count.
    runInParts(parts, [&](int part) {
        const RowRange groups = rowsOfPart(w.positionGroups, parts, part);
        const std::int64_t first = groups.begin * perGroup;
        const std::int64_t count = groups.count * perGroup;
        torch::Tensor y = torch::conv1d(
            channels.narrow(1, first, count), w.positionWeight.narrow(0, first, count),
            w.positionBias.narrow(0, first, count), 1, w.positionKernel / 2, 1, groups.count);
        // Padding by half an even kernel gives one frame too many: T + 2 * 64 - 128 + 1 = T + 1
        // for a kernel of 128. The last is dropped so that the result lines up with h.
        position.narrow(1, first, count).copy_(torch::gelu(y.narrow(2, 0, channels.size(2))));
    });
    // Positions are added before the encoder's norm, which comes ahead of the layers in this
    // post-norm model.
    h = w.encoderNorm(h + position.squeeze(0).t());

    for (const TransformerLayer &layer : w.layers) {
        h = runTransformerLayer(layer, h, w.heads, NormPlacement::After, threads);
    }
    // contiguous puts the values in row order for the copy by pointer below: token k of frame t is
    // at t * tokens + k.
    const torch::Tensor logProbs = torch::log_softmax(w.head(h), -1).contiguous();
    result.frames = static_cast<int>(logProbs.size(0));
    result.tokens = static_cast<int>(logProbs.size(1));
    result.logProbs.assign(logProbs.data_ptr<float>(),
                           logProbs.data_ptr<float>() + logProbs.numel());
    return result;
}

} // namespace koutou::neural
