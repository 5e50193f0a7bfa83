/*
 * Turns up to one window of 16 kHz mono PCM into English text. The constructor reads a model
 * folder into one Weights object, checking shapes, head counts and prompt tokens, and
 * transcription afterwards just reads it. A call makes a log mel spectrogram, runs it through two
 * convolutions and the encoder layers, and projects the result once into cross-attention keys and
 * values. The decoder then starts from a fixed prompt and picks a token per pass, either greedily
 * or with a beam, while cached self-attention keys and values spare it from recomputing earlier
 * tokens. Token runs that loop are cut during decoding, and repeats in the decoded text are
 * removed at the end.
 */
#include "WhisperModel.h"

#include "ModelFolder.h"
#include "RowParallel.h"
#include "TorchWeights.h"
#include "TranscriptRepeats.h"
#include "WhisperTokenizer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace koutou::neural {

namespace {

// The four projections of one decoder attention block. They stay separate, unlike the encoder's
// stacked ones, because the cross-attention keys and values are computed once per recording while
// the queries are computed at each step.
struct Attention
{
    Dense q, k, v, out;
};

// One pre-norm decoder layer: each of the three blocks normalises its input first and adds its
// output to the unnormalised x. The fields stand in the order in which transcribe applies them.
struct Layer
{
    Norm selfNorm;
    Attention self;
    Norm crossNorm;
    Attention cross;
    Norm ffnNorm;
    Dense fc1, fc2;
};

Attention attentionOf(const TorchWeights &w, const std::string &prefix)
{
    return {denseOf(w, prefix + ".q_proj"), denseOf(w, prefix + ".k_proj", false),
            denseOf(w, prefix + ".v_proj"), denseOf(w, prefix + ".out_proj")};
}

// The decoder layer under `prefix` ("model.decoder.layers.0."): attention
// over the earlier tokens, then over the encoder's output.
Layer layerOf(const TorchWeights &w, const std::string &prefix)
{
    Layer layer;
    layer.selfNorm = normOf(w, prefix + "self_attn_layer_norm");
    layer.self = attentionOf(w, prefix + "self_attn");
    layer.crossNorm = normOf(w, prefix + "encoder_attn_layer_norm");
    layer.cross = attentionOf(w, prefix + "encoder_attn");
    // Despite its name in the weights file, this is the norm in front of this layer's feed-forward
    // block; the norm after the last layer is loaded separately as decoderNorm.
    layer.ffnNorm = normOf(w, prefix + "final_layer_norm");
    layer.fc1 = denseOf(w, prefix + "fc1");
    layer.fc2 = denseOf(w, prefix + "fc2");
    return layer;
}

// An encoder layer under `prefix`: pre-norm, its queries, keys (without a
// bias) and values in one stacked projection.
TransformerLayer encoderLayerOf(const TorchWeights &w, const std::string &prefix)
{
    const std::string attention = prefix + "self_attn";
    return {stackedDenseOf(w, attention + ".q_proj", attention + ".k_proj", attention + ".v_proj",
                           false),
            denseOf(w, attention + ".out_proj"),
            normOf(w, prefix + "self_attn_layer_norm"),
            denseOf(w, prefix + "fc1"),
            denseOf(w, prefix + "fc2"),
            normOf(w, prefix + "final_layer_norm")};
}

// The scores of every token for the decoder's output rows ([B, D] → [B, V]):
// the token embedding's rows (the output projection, by far the largest
// read of a decoding step) in up to `threads` parts.
torch::Tensor tokenLogits(const torch::Tensor &embedding, const torch::Tensor &rows, int threads)
{
    // The number of tokens is the embedding's row count, so a token's id is both its row here and
    // its column in the logits.
    const std::int64_t tokens = embedding.size(0);
    torch::Tensor logits = torch::empty({rows.size(0), tokens}, rows.options());
    const int parts = partsFor(tokens, threads, 4096);
    runInParts(parts, [&](int part) {
        const RowRange r = rowsOfPart(tokens, parts, part);
        // Greedy decoding and the first pass of a beam have a single row, which needs no blocking.
        // The slice is a view, so the product lands directly in logits, and each part writes its
        // own range of columns.
        if (rows.size(0) == 1) {
            torch::Tensor slice = logits.select(0, 0).narrow(0, r.begin, r.count);
            torch::mv_out(slice, embedding.narrow(0, r.begin, r.count), rows.select(0, 0));
            return;
        }
        // Each row's product over a block of the embedding at a time, so
        // that the block is read from memory once for all rows.
        constexpr std::int64_t kBlock = 2048;
        // The last block of a part may be shorter: a part of 5000 tokens is done as 2048, 2048 and
        // 904.
        for (std::int64_t first = r.begin; first < r.begin + r.count; first += kBlock) {
            const std::int64_t count = std::min(kBlock, r.begin + r.count - first);
            const torch::Tensor block = embedding.narrow(0, first, count);
            for (std::int64_t b = 0; b < rows.size(0); ++b) {
                torch::Tensor slice = logits.select(0, b).narrow(0, first, count);
                torch::mv_out(slice, block, rows.select(0, b));
            }
        }
    });
    return logits;
}

// An attention block's output: the queries of x, scaled, over the keys and
// values given (of x itself, or of the encoder's output).
torch::Tensor attend(const Attention &attention, const torch::Tensor &x, const torch::Tensor &keys,
                     const torch::Tensor &values, double scale, int heads,
                     const torch::Tensor &mask = {})
{
    // Scaling the queries beforehand gives the same scores as scaling the query-key products. With
    // a width of 512 and 8 heads the caller's factor is 1 / sqrt(64) = 0.125.
    return attention.out(multiHeadAttention(attention.q(x) * scale, keys, values, heads, mask));
}

// At 16 kHz these are windows of 25 ms taken every 10 ms. A window of 400 samples gives 400 / 2 +
// 1 = 201 frequency bins, the column count demanded of the mel filter bank.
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
    // For each run length k the last (repeats - 1) * k tokens are compared with those k places
    // earlier. For 5 6 7 5 6 7, k = 1 and k = 2 fail at the first comparison, k = 3 matches all
    // three pairs, and 5 6 7 is left. Runs longer than 32 tokens are not looked for.
    const std::size_t n = tokens.size();
    for (std::size_t k = 1; k <= 32; ++k) {
        const std::size_t repeats = k == 1 ? 4 : k == 2 ? 3 : 2;
        // The length needed does not shrink as k grows (4, 6, 6, 8, 10 and so on), so no longer
        // run can fit either. The check also keeps the indices below from going under zero.
        if (n < repeats * k) {
            break;
        }
        bool loop = true;
        for (std::size_t i = 0; loop && i < (repeats - 1) * k; ++i) {
            loop = tokens[n - 1 - i] == tokens[n - 1 - i - k];
        }
        if (loop) {
            // The caller's vector is changed in place and keeps the first run: four equal tokens
            // at the end become one.
            tokens.resize(n - (repeats - 1) * k);
            return true;
        }
    }
    return false;
}

} // namespace

// All that a loaded model needs, filled by the constructor and only read by logMel and transcribe.
// State that changes while decoding belongs in transcribe's locals, so that calls do not disturb
// one another.
struct WhisperModel::Weights
{
    WhisperContext context = WhisperContext::Recording;
    int heads = 8;
    torch::Tensor melFilters; // [80, 201]
    torch::Tensor window;
    torch::Tensor conv1Weight, conv1Bias, conv2Weight, conv2Bias;
    torch::Tensor encoderPositions;
    std::vector<TransformerLayer> encoder;
    Norm encoderNorm;
    torch::Tensor tokenEmbedding; // [vocab, d], also the output projection
    torch::Tensor decoderPositions;
    std::vector<Layer> decoder;
    Norm decoderNorm;
    std::vector<int> prompt;
    std::vector<int> suppress;      // never generated
    std::vector<int> beginSuppress; // not as the first token
    int endOfText = 0;
    // Ids from here upwards are masked out in decoding. It is one past endOfText, so the end token
    // itself can still be chosen.
    int firstSpecial = 0;
    std::unique_ptr<WhisperTokenizer> tokenizer;
};

WhisperModel::WhisperModel(const std::filesystem::path &folder, WhisperContext context)
    : m_weights(std::make_unique<Weights>())
{
    // Switches off autograd tracking for the tensors made in this scope; the guard ends with the
    // constructor, so the other methods set their own.
    c10::InferenceMode inference;
    Weights &w = *m_weights;
    w.context = context;
    const nlohmann::json config = readModelJson(folder / "config.json");
    // The defaults make a missing key fail the check too. The number of mel bins has to match
    // because kMelBins is fixed at compile time and shapes the spectrogram.
    if (config.value("model_type", "") != "whisper" ||
        config.value("num_mel_bins", 0) != kMelBins) {
        throw std::runtime_error(folder.string() + " does not hold a whisper model");
    }
    const nlohmann::json preprocessor = readModelJson(folder / "preprocessor_config.json");
    const nlohmann::json generation = readModelJson(folder / "generation_config.json");
    w.heads = config.value("encoder_attention_heads", 8);
    // A single head count serves both halves of the model, and transcribe derives one attention
    // scale from it. A missing entry counts as 8 on either side.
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
    // from_blob only borrows the memory of bank, which is freed when the constructor returns, so
    // the clone is what gives the tensor storage of its own.
    w.melFilters =
        torch::from_blob(bank.data(), {kMelBins, kFftSize / 2 + 1}, torch::kFloat32).clone();
    // The true asks for the periodic form of the window, the one meant for spectra, rather than
    // the symmetric one.
    w.window = torch::hann_window(kFftSize, true, torch::kFloat32);

    const TorchWeights weights(folder / "model.safetensors");
    w.conv1Weight = weights.get("model.encoder.conv1.weight", {d, kMelBins, 3});
    w.conv1Bias = weights.get("model.encoder.conv1.bias");
    w.conv2Weight = weights.get("model.encoder.conv2.weight", {d, d, 3});
    w.conv2Bias = weights.get("model.encoder.conv2.bias");
    w.encoderPositions = weights.get("model.encoder.embed_positions.weight");
    for (int i = 0; i < config.value("encoder_layers", 6); ++i) {
        w.encoder.push_back(
            encoderLayerOf(weights, "model.encoder.layers." + std::to_string(i) + "."));
    }
    w.encoderNorm = normOf(weights, "model.encoder.layer_norm");
    w.tokenEmbedding = weights.get("model.decoder.embed_tokens.weight");
    w.decoderPositions = weights.get("model.decoder.embed_positions.weight");
    for (int i = 0; i < config.value("decoder_layers", 6); ++i) {
        w.decoder.push_back(layerOf(weights, "model.decoder.layers." + std::to_string(i) + "."));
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
    // The order matters, since the decoder reads these as the first four positions of its
    // sequence: start, language, task, then no timestamps. The language is fixed to English here.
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
    // Prompt ids index rows of the embedding directly, so one beyond the table must be refused at
    // load time. The suppress lists are range-checked where they are used instead.
    for (const int id : w.prompt) {
        if (id >= vocabulary) {
            throw std::runtime_error("the recognition vocabulary and model differ");
        }
    }
}

// Stands below the definition of Weights because deleting the object through its owning pointer
// needs the complete type.
WhisperModel::~WhisperModel() = default;

// Returns 80 * 3000 = 240000 values, one mel band after another, whatever the length of the input:
// a shorter recording is padded with zeros and a longer one is cut at the window.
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
    // Frames are centred on their hop with reflected padding at the edges, which yields one frame
    // more than the window has hops: 3001 for 3000. The narrow below drops the last one.
    const torch::Tensor spectrum =
        torch::stft(audio, kFftSize, kHop, kFftSize, w.window, true, "reflect", false, true, true);
    const torch::Tensor power = spectrum.abs().pow(2).narrow(1, 0, kWindowFrames);
    // The clamp keeps silence from becoming the logarithm of zero; a band without energy ends at
    // -10.
    torch::Tensor mel = torch::matmul(w.melFilters, power).clamp_min(1e-10).log10();
    // Values more than 8 below the loudest one are raised to that floor. With a maximum of 0 the
    // range -8 to 0 is then mapped to -1 to 1, and an all-silent window becomes -1.5 throughout.
    mel = torch::maximum(mel, mel.max() - 8.0);
    // The copy below walks the raw memory from the first element, so the values have to lie in row
    // order without gaps.
    mel = ((mel + 4.0) / 4.0).contiguous();
    return {mel.data_ptr<float>(), mel.data_ptr<float>() + mel.numel()};
}

// A beam below 1 is treated as 1, which means greedy decoding. Samples past the window are
// ignored, so a caller with a longer recording has to split it beforehand.
std::string WhisperModel::transcribe(const std::vector<std::int16_t> &pcm16kMono, int threads,
                                     int beam) const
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
        // The second convolution halves the frame count, so it is kept even: 16200 samples give
        // 32200 / 160 = 201 frames, rounded up to 202, and 101 encoder rows. The cap of 3000 is
        // already even, so this cannot pass the window.
        frames += frames % 2;
    }
    // The tensor is a view of mel, which must stay alive and unchanged until the first convolution
    // has run.
    torch::Tensor input =
        torch::from_blob(mel.data(), {1, kMelBins, kWindowFrames}, torch::kFloat32)
            .narrow(2, 0, frames);

    // Encoder.
    torch::Tensor h = torch::gelu(torch::conv1d(input, w.conv1Weight, w.conv1Bias, 1, 1));
    h = torch::gelu(torch::conv1d(h, w.conv2Weight, w.conv2Bias, 2, 1)).transpose(1, 2);
    // A shortened recording uses just the first rows of the position table. The batch dimension is
    // dropped because the encoder layers work on plain rows.
    h = (h + w.encoderPositions.narrow(0, 0, h.size(1))).squeeze(0).contiguous(); // [T, D]
    const int d = static_cast<int>(h.size(1));
    // The integer division gives the width of one head.
    const double scale = 1.0 / std::sqrt(double(d / w.heads));
    for (const TransformerLayer &layer : w.encoder) {
        h = runTransformerLayer(layer, h, w.heads, NormPlacement::Before, threads);
    }
    const torch::Tensor encodedRows = w.encoderNorm(h);

    // Decoding with the keys and values of earlier tokens kept.
    std::vector<torch::Tensor> crossKeys;
    // These depend on the encoder's output alone, so they are computed once and need no reordering
    // when beams change places. They keep a batch size of one, which is shared by all hypotheses.
    std::vector<torch::Tensor> crossValues;
    for (const Layer &layer : w.decoder) {
        crossKeys.push_back(denseInParts(layer.cross.k, encodedRows, threads).unsqueeze(0));
        crossValues.push_back(denseInParts(layer.cross.v, encodedRows, threads).unsqueeze(0));
    }
    // Undefined until the first pass fills them, which is how the layer loop tells that there is
    // nothing to append to. Afterwards each holds [B, tokens so far, D].
    std::vector<torch::Tensor> selfKeys(w.decoder.size());
    std::vector<torch::Tensor> selfValues(w.decoder.size());
    const auto maxPositions = static_cast<int>(w.decoderPositions.size(0));
    // Bounded by the length of the speech (not of the quiet or noise after
    // it): a loop of repeats stops there.
    const std::vector<std::int16_t> heard(pcm16kMono.begin(), pcm16kMono.begin() + samples);
    // The prompt takes up positions too: a table of 448 rows and a prompt of 4 leave room for at
    // most 444 generated tokens.
    const int maxTokens = std::min<int>(maxPositions - static_cast<int>(w.prompt.size()),
                                        maxTranscriptTokens(speechSeconds(heard)));
    const int vocabulary = static_cast<int>(w.tokenEmbedding.size(0));
    // Added to the logits at each step: zero leaves a token's score alone, and minus infinity
    // rules the token out for both argmax and softmax.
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

    // Each hypothesis: its tokens so far and their summed log-probability.
    // Greedy decoding is a beam of one.
    struct Hypothesis
    {
        std::vector<int> tokens;
        double logProbability = 0;
    };
    std::vector<Hypothesis> beams(1);
    std::vector<Hypothesis> finished;
    const int beamSize = std::max(1, beam);
    int position = 0;
    // The tokens to feed in the next pass, flattened over the beams: the whole prompt at first,
    // then one token per hypothesis. Dividing its size by the number of beams gives 4 / 1 = 4 on
    // the first pass and 1 on later ones.
    std::vector<std::int64_t> step(w.prompt.begin(), w.prompt.end());
    for (int i = 0; i <= maxTokens && !beams.empty(); ++i) {
        const auto batch = static_cast<long>(beams.size());
        const auto count = static_cast<long>(step.size()) / batch;
        const torch::Tensor ids = torch::tensor(step, torch::kInt64).view({batch, count});
        torch::Tensor x =
            torch::embedding(w.tokenEmbedding, ids) + w.decoderPositions.narrow(0, position, count);
        torch::Tensor mask;
        // The prompt goes in as one piece, so each of its tokens must be kept from seeing those
        // after it: triu(1) leaves minus infinity above the diagonal and zero elsewhere. A single
        // new token may look at everything cached and needs no mask.
        if (count > 1) {
            mask = torch::full({count, count}, minusInfinity).triu(1);
        }
        for (std::size_t l = 0; l < w.decoder.size(); ++l) {
            const Layer &layer = w.decoder[l];
            const torch::Tensor y = layer.selfNorm(x);
            torch::Tensor k = layer.self.k(y);
            torch::Tensor v = layer.self.v(y);
            // Dimension 1 is time, so new entries go after the cached ones in the order of their
            // positions.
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
        // Only the last position predicts the next token, so the rows for the rest of the prompt
        // are dropped before the costly product with the embedding.
        const torch::Tensor last = w.decoderNorm(x.select(1, count - 1)); // [B, D]
        torch::Tensor logits = tokenLogits(w.tokenEmbedding, last, threads) + suppressMask;
        // The logits are a fresh tensor from the addition above, so these fills last for this pass
        // and do not leak into suppressMask.
        if (i == 0) {
            for (const int id : w.beginSuppress) {
                if (id >= 0 && id < vocabulary) {
                    logits.select(1, id).fill_(minusInfinity);
                }
            }
        }
        // This pass chooses nothing, so no hypothesis grows beyond maxTokens tokens.
        if (i == maxTokens) {
            break;
        }
        // Moves on by what was fed, not by one: the prompt occupies positions 0 to 3 and the first
        // generated token gets position 4.
        position += static_cast<int>(count);
        if (beamSize == 1) {
            // argmax runs over the flattened tensor, and its index equals the token id because
            // greedy decoding has one row.
            const int next = static_cast<int>(logits.argmax().item<std::int64_t>());
            std::vector<int> &tokens = beams.front().tokens;
            if (next == w.endOfText) {
                break;
            }
            tokens.push_back(next);
            if (endsInALoop(tokens)) {
                break;
            }
            step = {next};
            continue;
        }
        // Each beam's best few continuations; the best of all of them go
        // on, those that end (or fall into a loop) are finished.
        const torch::Tensor logProbabilities = torch::log_softmax(logits, -1);
        // One more than the beam size, since at most one continuation of a beam is the end token:
        // with a beam of 2, each hypothesis still offers two others.
        const auto [topValues, topIds] = logProbabilities.topk(beamSize + 1, -1);
        struct Candidate
        {
            double logProbability;
            int parent;
            int token;
        };
        std::vector<Candidate> candidates;
        for (long b = 0; b < batch; ++b) {
            for (int j = 0; j <= beamSize; ++j) {
                candidates.push_back({beams[b].logProbability + topValues[b][j].item<double>(),
                                      static_cast<int>(b),
                                      static_cast<int>(topIds[b][j].item<std::int64_t>())});
            }
        }
        // The stable sort keeps ties in the order of their beams, so equal scores give the same
        // result on each run.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate &a, const Candidate &b) {
                             return a.logProbability > b.logProbability;
                         });
        std::vector<Hypothesis> next;
        std::vector<std::int64_t> parents;
        // step, parents and next are filled together, so that row b means the same hypothesis in
        // the tokens fed, the caches and beams.
        step.clear();
        for (const Candidate &c : candidates) {
            if (static_cast<int>(next.size()) == beamSize) {
                break;
            }
            // The parent's tokens are copied, not moved, because several candidates may continue
            // the same hypothesis.
            Hypothesis h{beams[c.parent].tokens, c.logProbability};
            if (c.token == w.endOfText) {
                finished.push_back(std::move(h));
                continue;
            }
            h.tokens.push_back(c.token);
            // The cut shortens the tokens but leaves the summed score as it was, so a looping
            // hypothesis ranks lower: a sum of -6 over 6 tokens averages -1, and over the 3 that
            // are left it averages -2.
            if (endsInALoop(h.tokens)) {
                finished.push_back(std::move(h));
                continue;
            }
            next.push_back(std::move(h));
            parents.push_back(c.parent);
            step.push_back(c.token);
        }
        if (static_cast<int>(finished.size()) >= beamSize) {
            break;
        }
        beams = std::move(next);
        const torch::Tensor order = torch::tensor(parents, torch::kInt64);
        for (std::size_t l = 0; l < w.decoder.size(); ++l) {
            // Each cache row has to follow its hypothesis. Parents 1, 1 give both rows the history
            // of the old row 1, and after the first pass parents 0, 0 widen the single row to two.
            selfKeys[l] = selfKeys[l].index_select(0, order);
            selfValues[l] = selfValues[l].index_select(0, order);
        }
    }
    if (beamSize == 1) {
        return withoutRepeats(w.tokenizer->decode(beams.front().tokens));
    }
    // The best finished hypothesis by its log-probability per token (or
    // the best unfinished one when none ended in time).
    std::vector<Hypothesis> &pool = finished.empty() ? beams : finished;
    if (pool.empty()) {
        return {};
    }
    // Dividing by the length keeps long texts from losing merely for having more factors: -4 over
    // 8 tokens (-0.5) beats -3 over 4 (-0.75). The lower bound of 1 avoids dividing by zero for a
    // hypothesis that ended at once.
    const auto best = std::max_element(pool.begin(), pool.end(), [](const auto &a, const auto &b) {
        return a.logProbability / std::max<std::size_t>(1, a.tokens.size()) <
               b.logProbability / std::max<std::size_t>(1, b.tokens.size());
    });
    return withoutRepeats(w.tokenizer->decode(best->tokens));
}

} // namespace koutou::neural
