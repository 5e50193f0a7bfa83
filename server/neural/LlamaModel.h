#pragma once

#include <torch/torch.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace koutou::neural {

class PartTeam;

// The shape of a Llama-style decoder ("config.json").
struct LlamaConfig
{
    int hidden = 0;
    int intermediate = 0;
    int layers = 0;
    int heads = 0;
    int kvHeads = 0;
    int vocab = 0;
    double ropeTheta = 10000.0;
    double rmsEps = 1e-5;
    bool tiedEmbeddings = true;
    int headSize() const { return hidden / heads; }
    // Throws std::runtime_error on a configuration this decoder cannot run.
    static LlamaConfig fromFile(const std::filesystem::path &configJson);
    void check() const;
};

// The layers of the decoder as plain tensor formulas, each checked on its
// own; the decoder runs them in its own loops and kernels, and is checked
// against these.
namespace llama {

// x / sqrt(mean(x²) + eps) * weight over the last dimension, in float32.
torch::Tensor rmsNorm(const torch::Tensor &x, const torch::Tensor &weight, double eps);
// Rotary positions on [heads, T, headSize] rows at positions
// firstPosition … firstPosition + T - 1: each row's two halves rotated as
// the real and imaginary parts of complex numbers (the non-interleaved
// layout), frequency theta^(-2i/headSize) for pair i.
torch::Tensor rotary(const torch::Tensor &x, std::int64_t firstPosition, double theta);
// Causal attention of queries [heads, T, d] over keys and values
// [kvHeads, past + T, d], each key/value head shared by heads / kvHeads
// consecutive query heads; query t sees keys up to past + t. [T, heads * d].
torch::Tensor groupedQueryAttention(const torch::Tensor &q, const torch::Tensor &k,
                                    const torch::Tensor &v);
// down(silu(gate(x)) * up(x)) with gate and up stacked into one weight
// ([2I, D], gate first) and down [D, I]; weights in any float type
// (bfloat16 ones through the model's own kernels, split among `team`).
torch::Tensor swiGlu(const torch::Tensor &x, const torch::Tensor &gateUp, const torch::Tensor &down,
                     PartTeam *team = nullptr);
// x · weightᵀ in float32: a bfloat16 weight of a 2-D x through the model's
// own kernels (split among `team`), any other through libtorch.
torch::Tensor project(const torch::Tensor &x, const torch::Tensor &weight,
                      PartTeam *team = nullptr);

} // namespace llama

// The keys and values a decoder has seen, per layer [kvHeads, room,
// headSize] in float32, of which the first `length` positions hold: a step
// writes its position in place, and the room grows by doubling. A copy
// holds its own positions (never the same memory as the original).
struct LlamaKvCache
{
    std::vector<torch::Tensor> keys;
    std::vector<torch::Tensor> values;
    std::int64_t length = 0;

    LlamaKvCache() = default;
    LlamaKvCache(const LlamaKvCache &other);
    LlamaKvCache &operator=(const LlamaKvCache &other);
    LlamaKvCache(LlamaKvCache &&) = default;
    LlamaKvCache &operator=(LlamaKvCache &&) = default;

    std::int64_t room() const { return keys.empty() ? 0 : keys.front().size(1); }
    // The positions held, per layer [kvHeads, length, headSize].
    torch::Tensor keysOf(std::size_t layer) const;
    torch::Tensor valuesOf(std::size_t layer) const;
};

struct GenerationSettings
{
    int maxTokens = 48;
    std::vector<int> stopTokens;
    // Scores of tokens already in the reply divided by this (≥ 1).
    double repetitionPenalty = 1.15;
    // A token that would repeat a run of this many tokens of the reply is
    // never chosen (0: no such guard).
    int noRepeatNgram = 3;
    // Tokens the reply leans towards: `favour` is added to their scores
    // while they are not yet in the reply.
    std::vector<int> favouredTokens;
    float favour = 0.0f;
    // Tokens the reply never begins with.
    std::vector<int> bannedFirstTokens;
    // The generation ends here, unfinished.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

struct Generation
{
    std::vector<int> tokens; // without the stop token
    bool finished = false;   // ended by a stop token (not by length or deadline)
};

// A Llama-style decoder (rotary positions, RMSNorm, SwiGLU feed-forward,
// grouped-query attention) with its weights kept in bfloat16 and its
// activations, attention and residuals in float32: the products through
// BfloatKernels (the weights read once per step for every sequence of a
// batch), the attention over a cache written in place. Thread-safe: runs
// share the weights only.
class LlamaModel
{
public:
    using WeightOf = std::function<torch::Tensor(const std::string &name)>;

    // "config.json" and "model.safetensors" of a model folder.
    explicit LlamaModel(const std::filesystem::path &folder);
    // From a configuration and a source of weights by their hub names
    // ("model.layers.0.self_attn.q_proj.weight", ...).
    LlamaModel(LlamaConfig config, const WeightOf &weightOf);

    const LlamaConfig &config() const { return m_config; }

    // Runs the tokens after those in `cache` (which grows by them) and
    // gives the scores of the next token after the last one ([vocab],
    // float32); `allScores` gives them after every token ([T, vocab]).
    // The products are split among `team`'s threads (none: the caller's).
    torch::Tensor forward(const std::vector<int> &tokens, LlamaKvCache &cache,
                          bool allScores = false, PartTeam *team = nullptr) const;

    // One decoding step of several sequences at once: one token each, after
    // each one's own cache (which grows by it; no cache twice); the weights
    // are read once for all of them, and the sequences' attention is split
    // among `team`. The scores of the next token of each ([B, vocab]).
    torch::Tensor step(const std::vector<int> &tokens, const std::vector<LlamaKvCache *> &caches,
                       PartTeam *team = nullptr) const;

    // The next token of a reply by the scores after its last token and the
    // guards of `settings` (greedy).
    int choose(const torch::Tensor &scores, const std::vector<int> &reply,
               const GenerationSettings &settings) const;

    // Greedy decoding after `prompt` (already in `cache` or not), with the
    // repetition guards of `settings`; `onToken` may end it early by
    // returning false.
    Generation generate(const std::vector<int> &prompt, LlamaKvCache &cache,
                        const GenerationSettings &settings,
                        const std::function<bool(int token)> &onToken = {},
                        PartTeam *team = nullptr) const;

private:
    struct Layer
    {
        torch::Tensor inputNorm;
        torch::Tensor qkv; // [(H + 2 KV) * d, D]
        torch::Tensor out;
        torch::Tensor postNorm;
        torch::Tensor gateUp;
        torch::Tensor down;
    };
    // Room in `cache` for `positions` in all, the positions held kept.
    void makeRoom(LlamaKvCache &cache, std::int64_t positions) const;
    // A token's row of queries, keys and values ([(H + 2 KV) d]) at
    // `position`: its queries and keys turned, its key and value written
    // into the cache there.
    void keep(float *row, const float *turn, LlamaKvCache &cache, std::size_t layer,
              std::int64_t position) const;
    // The row's query heads over the cache's positions up to `position`
    // (causal attention, each key/value head shared by its group of query
    // heads): [H d] into `out`.
    void attend(const float *row, const LlamaKvCache &cache, std::size_t layer,
                std::int64_t position, float *out, std::vector<float> &weights) const;

    LlamaConfig m_config;
    torch::Tensor m_embedding; // [vocab, D], bfloat16
    torch::Tensor m_head;      // [vocab, D], bfloat16 (the embedding when tied)
    torch::Tensor m_finalNorm;
    std::vector<Layer> m_layers;
};

} // namespace koutou::neural
