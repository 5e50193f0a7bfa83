/*
 * Runs a Llama-style decoder: reads its configuration, loads its weights and turns token ids into
 * scores and greedy replies. forward() and step() take the same path through each layer: one
 * product gives queries, keys and values, keep() rotates them and fills the cache, attend() mixes
 * the values, and the feed-forward follows. Both write beyond the cache's length and raise it only
 * after the last layer, so all layers work at the same positions. generate() runs the prompt
 * through forward(), then alternates choose() and step(), which refuses an empty cache. rotary()
 * and groupedQueryAttention() give as tensor formulas what keep() and attend() do in loops.
 */
#include "LlamaModel.h"

#include "BfloatKernels.h"
#include "ModelFolder.h"
#include "PartTeam.h"
#include "TorchWeights.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

namespace koutou::neural {

namespace {

int positiveInt(const nlohmann::json &config, const char *key)
{
    // The key is looked for first because operator[] on a const json must not be given a missing
    // one. The second read, as long long, catches what narrowing hides: 4294967297 becomes 1 as an
    // int but is still above 1,000,000.
    if (!config.contains(key) || !config[key].is_number_integer() || config[key].get<int>() <= 0 ||
        config[key].get<long long>() > 1'000'000) {
        throw std::runtime_error(std::string("config.json: ") + key + " is missing or not a size");
    }
    return config[key].get<int>();
}

// The first positions of a cache's tensors, copied into new ones of
// `room` positions.
torch::Tensor withRoom(const torch::Tensor &held, std::int64_t length, std::int64_t room)
{
    // Positions from `length` on stay uninitialised, so readers must stop at `length`; `room` must
    // be at least that.
    torch::Tensor grown = torch::empty({held.size(0), room, held.size(2)}, held.options());
    if (length > 0) {
        // Copied through views of dimension 1, not as one flat block, because the room is also the
        // distance between heads: growing from 64 to 128 moves the start of head 1 from position
        // 64 to 128.
        grown.narrow(1, 0, length).copy_(held.narrow(1, 0, length));
    }
    return grown;
}

} // namespace

// Copying a torch::Tensor only shares its memory, so a default copy would let two sequences
// overwrite each other's positions. The copy keeps the room of the original as well as its length.
LlamaKvCache::LlamaKvCache(const LlamaKvCache &other) : length(other.length)
{
    for (std::size_t l = 0; l < other.keys.size(); ++l) {
        keys.push_back(withRoom(other.keys[l], length, other.room()));
        values.push_back(withRoom(other.values[l], length, other.room()));
    }
}

LlamaKvCache &LlamaKvCache::operator=(const LlamaKvCache &other)
{
    // The temporary makes the inner assignment a move, so this does not call itself, and the old
    // contents survive if the copying throws.
    if (this != &other) {
        *this = LlamaKvCache(other);
    }
    return *this;
}

torch::Tensor LlamaKvCache::keysOf(std::size_t layer) const
{
    // A view into the cache's memory, not a copy; once the cache grows into new tensors, the view
    // stays on the old ones. A layer out of range throws.
    return keys.at(layer).narrow(1, 0, length);
}

torch::Tensor LlamaKvCache::valuesOf(std::size_t layer) const
{
    return values.at(layer).narrow(1, 0, length);
}

// Sizes are required, apart from the key/value heads; the rotary base and the epsilon keep the
// struct's defaults when absent or not numbers.
LlamaConfig LlamaConfig::fromFile(const std::filesystem::path &configJson)
{
    const nlohmann::json config = readModelJson(configJson);
    LlamaConfig c;
    c.hidden = positiveInt(config, "hidden_size");
    c.intermediate = positiveInt(config, "intermediate_size");
    c.layers = positiveInt(config, "num_hidden_layers");
    c.heads = positiveInt(config, "num_attention_heads");
    // Without the key each query head has its own key/value head, which is plain multi-head
    // attention.
    c.kvHeads = config.contains("num_key_value_heads") ? positiveInt(config, "num_key_value_heads")
                                                       : c.heads;
    c.vocab = positiveInt(config, "vocab_size");
    if (config.contains("rope_theta") && config["rope_theta"].is_number()) {
        c.ropeTheta = config["rope_theta"].get<double>();
    }
    if (config.contains("rms_norm_eps") && config["rms_norm_eps"].is_number()) {
        c.rmsEps = config["rms_norm_eps"].get<double>();
    }
    // An absent key means untied here, although the struct's own default is tied; the constructor
    // then asks for a separate head weight.
    c.tiedEmbeddings = config.value("tie_word_embeddings", false);
    // An explicit null counts as absent. Any other value is refused because turnAt() knows only
    // the plain frequencies and would give wrong angles without an error.
    if (config.contains("rope_scaling") && !config["rope_scaling"].is_null()) {
        throw std::runtime_error("config.json: scaled rotary positions are not supported");
    }
    // swiGlu() has SiLU built in, so another activation would run but give wrong scores.
    if (config.value("hidden_act", "silu") != "silu") {
        throw std::runtime_error("config.json: only the SiLU feed-forward is supported");
    }
    c.check();
    return c;
}

void LlamaConfig::check() const
{
    // The signs are tested first, so that neither the remainders nor headSize() divide by zero.
    // The head size must be even because rotation pairs its two halves. The negated comparisons
    // also refuse NaN. For example, hidden 576 with 9 heads and 3 key/value heads passes: head
    // size 64, three query heads to a group.
    if (hidden <= 0 || heads <= 0 || kvHeads <= 0 || hidden % heads != 0 || heads % kvHeads != 0 ||
        headSize() % 2 != 0 || layers <= 0 || intermediate <= 0 || vocab <= 0 ||
        !(ropeTheta > 0.0) || !(rmsEps > 0.0)) {
        throw std::runtime_error("config.json: the decoder's sizes do not fit together");
    }
}

namespace llama {

torch::Tensor rmsNorm(const torch::Tensor &x, const torch::Tensor &weight, double eps)
{
    const torch::Tensor x32 = x.to(torch::kFloat32);
    // The mean keeps its dimension, so each row is scaled by its own factor, and eps keeps an
    // all-zero row finite. With unit weights, [3, 4] has mean square 12.5 and becomes about
    // [0.849, 1.131].
    return x32 * torch::rsqrt(x32.pow(2).mean(-1, true) + eps) * weight.to(torch::kFloat32);
}

torch::Tensor rotary(const torch::Tensor &x, std::int64_t firstPosition, double theta)
{
    const std::int64_t rows = x.size(-2);
    const std::int64_t d = x.size(-1);
    const auto f64 = torch::TensorOptions().dtype(torch::kFloat64);
    // Worked in float64 until the cosines and sines are taken, so that large positions keep their
    // precision. For d 4 and theta 10000 the frequencies are 1 and 0.01, so position 3 turns its
    // pairs by 3 and 0.03.
    const torch::Tensor inverse =
        torch::pow(theta, -torch::arange(0, d, 2, f64) / static_cast<double>(d));
    const torch::Tensor positions =
        torch::arange(firstPosition, firstPosition + rows, f64).unsqueeze(1);
    const torch::Tensor angles = positions * inverse.unsqueeze(0); // [T, d/2]
    // The angles are repeated because element i and element i + d/2 form a pair and turn by the
    // same angle.
    const torch::Tensor cos = torch::cat({angles.cos(), angles.cos()}, -1).to(x.scalar_type());
    const torch::Tensor sin = torch::cat({angles.sin(), angles.sin()}, -1).to(x.scalar_type());
    const torch::Tensor first = x.narrow(-1, 0, d / 2);
    const torch::Tensor second = x.narrow(-1, d / 2, d / 2);
    // Gives first * cos - second * sin in the first half and second * cos + first * sin in the
    // second, the same arithmetic as rotate().
    return x * cos + torch::cat({-second, first}, -1) * sin;
}

torch::Tensor groupedQueryAttention(const torch::Tensor &q, const torch::Tensor &k,
                                    const torch::Tensor &v)
{
    const std::int64_t heads = q.size(0);
    const std::int64_t rows = q.size(1);
    const std::int64_t d = q.size(2);
    const std::int64_t kvHeads = k.size(0);
    const std::int64_t seen = k.size(1);
    const std::int64_t groups = heads / kvHeads;
    const std::int64_t past = seen - rows;
    // Query heads of one group lie next to each other, so a reshape alone lines them up with their
    // shared key head. With 4 heads, 2 key/value heads and 3 rows, heads 0 and 1 become rows 0-2
    // and 3-5 of batch 0.
    const torch::Tensor grouped = q.reshape({kvHeads, groups * rows, d});
    torch::Tensor scores =
        torch::bmm(grouped, k.transpose(1, 2)) * (1.0 / std::sqrt(static_cast<double>(d)));
    // A single row is the newest position and may see every key, so it needs no mask.
    if (rows > 1) {
        const auto i64 = torch::TensorOptions().dtype(torch::kInt64);
        const torch::Tensor query = torch::arange(past, past + rows, i64).unsqueeze(1);
        const torch::Tensor key = torch::arange(0, seen, i64).unsqueeze(0);
        // Positions count from the start of the cache: with 2 past and 2 new rows, query 2 is
        // denied key 3 and query 3 is denied nothing. The pattern repeats for each query head of a
        // group.
        const torch::Tensor hidden = (key > query).repeat({groups, 1}); // [groups*T, S]
        // Minus infinity becomes weight 0 in the softmax. Each query still sees its own key, so no
        // row is wholly masked, which would give NaN.
        scores = scores.masked_fill(hidden.unsqueeze(0), -std::numeric_limits<float>::infinity());
    }
    const torch::Tensor mixed = torch::bmm(torch::softmax(scores, -1), v); // [KV, groups*T, d]
    // The heads are split apart again, then the token dimension is brought to the front so that
    // each token's heads lie side by side.
    return mixed.reshape({heads, rows, d}).transpose(0, 1).reshape({rows, heads * d});
}

torch::Tensor swiGlu(const torch::Tensor &x, const torch::Tensor &gateUp, const torch::Tensor &down,
                     PartTeam *team)
{
    // One product computes gate and up together; the first half of each row is the gate, so the
    // stacking order in the constructor must match.
    const torch::Tensor both = project(x, gateUp, team);
    const std::int64_t inner = both.size(-1) / 2;
    const torch::Tensor mixed =
        torch::silu(both.narrow(-1, 0, inner)) * both.narrow(-1, inner, inner);
    return project(mixed, down, team);
}

torch::Tensor project(const torch::Tensor &x, const torch::Tensor &weight, PartTeam *team)
{
    // The kernel works on raw pointers, so it is used only for a contiguous 2-D bfloat16 weight
    // whose columns match x. Otherwise libtorch computes in the weight's own type and the result
    // is brought back to float32.
    if (weight.scalar_type() != torch::kBFloat16 || weight.dim() != 2 || x.dim() != 2 ||
        !weight.is_contiguous() || x.size(1) != weight.size(1)) {
        return torch::linear(x.to(weight.scalar_type()), weight).to(torch::kFloat32);
    }
    // Made contiguous because only the pointer and the two sizes reach the kernel, with no
    // strides.
    const torch::Tensor input = x.to(torch::kFloat32).contiguous();
    torch::Tensor out = torch::empty({input.size(0), weight.size(0)}, input.options());
    kernels::bfloatMatmul(input.data_ptr<float>(), input.size(0), input.size(1),
                          reinterpret_cast<const std::uint16_t *>(weight.data_ptr()),
                          weight.size(0), out.data_ptr<float>(), team);
    return out;
}

} // namespace llama

// The lambda holds the weights by shared pointer because std::function needs a callable it can
// copy. They are released when the delegated constructor is done, unless something else holds
// them.
LlamaModel::LlamaModel(const std::filesystem::path &folder)
    : LlamaModel(LlamaConfig::fromFile(folder / "config.json"),
                 [weights = std::make_shared<TorchWeights>(folder / "model.safetensors")](
                     const std::string &name) { return weights->get(name); })
{
}

LlamaModel::LlamaModel(LlamaConfig config, const WeightOf &weightOf) : m_config(config)
{
    // Checked here too, since a configuration need not have come from fromFile().
    m_config.check();
    const std::int64_t D = m_config.hidden;
    const std::int64_t d = m_config.headSize();
    const auto weight = [&](const std::string &name, std::vector<std::int64_t> shape) {
        torch::Tensor w = weightOf(name);
        // The loops and kernels later index raw memory by the configured sizes, so a wrong shape
        // has to stop here.
        if (w.sizes().vec() != shape) {
            throw std::runtime_error("model.safetensors: " + name +
                                     " has another shape than the configuration says");
        }
        return w;
    };
    // Contiguous bfloat16 is what lets project() take its kernel path.
    const auto bf16 = [](const torch::Tensor &t) { return t.to(torch::kBFloat16).contiguous(); };
    m_embedding = bf16(weight("model.embed_tokens.weight", {m_config.vocab, D}));
    // When tied, both members share one tensor's memory and "lm_head.weight" is never asked for.
    m_head =
        m_config.tiedEmbeddings ? m_embedding : bf16(weight("lm_head.weight", {m_config.vocab, D}));
    m_finalNorm = weight("model.norm.weight", {D}).to(torch::kFloat32);
    for (int l = 0; l < m_config.layers; ++l) {
        const std::string p = "model.layers." + std::to_string(l) + ".";
        Layer layer;
        layer.inputNorm = weight(p + "input_layernorm.weight", {D}).to(torch::kFloat32);
        layer.postNorm = weight(p + "post_attention_layernorm.weight", {D}).to(torch::kFloat32);
        // Stacked by rows so that one product yields a token's queries, then keys, then values.
        // keep() and attend() rely on this order: with 9 heads, 3 key/value heads and head size
        // 64, a row has 960 floats, keys starting at 576 and values at 768.
        layer.qkv =
            bf16(torch::cat({weight(p + "self_attn.q_proj.weight", {m_config.heads * d, D}),
                             weight(p + "self_attn.k_proj.weight", {m_config.kvHeads * d, D}),
                             weight(p + "self_attn.v_proj.weight", {m_config.kvHeads * d, D})},
                            0));
        layer.out = bf16(weight(p + "self_attn.o_proj.weight", {D, m_config.heads * d}));
        // Gate before up, as swiGlu() splits them.
        layer.gateUp =
            bf16(torch::cat({weight(p + "mlp.gate_proj.weight", {m_config.intermediate, D}),
                             weight(p + "mlp.up_proj.weight", {m_config.intermediate, D})},
                            0));
        layer.down = bf16(weight(p + "mlp.down_proj.weight", {D, m_config.intermediate}));
        m_layers.push_back(std::move(layer));
    }
}

void LlamaModel::makeRoom(LlamaKvCache &cache, std::int64_t positions) const
{
    // A fresh cache, or one with another number of layers, starts over with length 0. Callers must
    // therefore read the length after this call, not before.
    if (cache.keys.size() != m_layers.size()) {
        cache.keys.assign(m_layers.size(), torch::Tensor());
        cache.values.assign(m_layers.size(), torch::Tensor());
        cache.length = 0;
    }
    if (!cache.keys.front().defined()) {
        // Starting with at least 64 positions spares short sequences repeated growth.
        const std::int64_t room = std::max<std::int64_t>(positions, 64);
        const auto f32 = torch::TensorOptions().dtype(torch::kFloat32);
        for (std::size_t l = 0; l < m_layers.size(); ++l) {
            cache.keys[l] = torch::empty({m_config.kvHeads, room, m_config.headSize()}, f32);
            cache.values[l] = torch::empty({m_config.kvHeads, room, m_config.headSize()}, f32);
        }
        return;
    }
    if (positions <= cache.room()) {
        return;
    }
    // Doubling keeps the copying per added token small on average, while a long prompt gets just
    // what it needs: from room 64, asking for 65 gives 128 and asking for 300 gives 300.
    const std::int64_t room = std::max(positions, 2 * cache.room());
    for (std::size_t l = 0; l < m_layers.size(); ++l) {
        cache.keys[l] = withRoom(cache.keys[l], cache.length, room);
        cache.values[l] = withRoom(cache.values[l], cache.length, room);
    }
}

namespace {

// The rotation of rotary positions at one position: cos of each pair's
// angle, then sin ([headSize]).
void turnAt(std::int64_t position, std::int64_t d, double theta, float *turn)
{
    for (std::int64_t i = 0; i < d / 2; ++i) {
        // The angle stays in double until its cosine and sine are taken, as in rotary(), since a
        // float would lose the fraction of a large angle.
        const double angle =
            static_cast<double>(position) * std::pow(theta, -2.0 * double(i) / double(d));
        turn[i] = static_cast<float>(std::cos(angle));
        turn[d / 2 + i] = static_cast<float>(std::sin(angle));
    }
}

// Turns the pairs (i, i + half) in place, with `turn` laid out as turnAt() writes it.
void rotate(float *head, const float *turn, std::int64_t d)
{
    const std::int64_t half = d / 2;
    for (std::int64_t i = 0; i < half; ++i) {
        // Both elements are read before either is written, since each result needs both old
        // values.
        const float first = head[i];
        const float second = head[i + half];
        head[i] = first * turn[i] - second * turn[half + i];
        head[i + half] = second * turn[i] + first * turn[half + i];
    }
}

} // namespace

// Changes the row in place, so it must run exactly once per row and layer, before attend() reads
// the row. `position` must be below the cache's room, which makeRoom() sees to.
void LlamaModel::keep(float *row, const float *turn, LlamaKvCache &cache, std::size_t layer,
                      std::int64_t position) const
{
    const std::int64_t H = m_config.heads;
    const std::int64_t KV = m_config.kvHeads;
    const std::int64_t d = m_config.headSize();
    const std::int64_t room = cache.room();
    float *keys = cache.keys[layer].data_ptr<float>();
    float *values = cache.values[layer].data_ptr<float>();
    for (std::int64_t h = 0; h < H; ++h) {
        rotate(row + h * d, turn, d);
    }
    for (std::int64_t g = 0; g < KV; ++g) {
        float *key = row + (H + g) * d;
        rotate(key, turn, d);
        // Heads lie `room` positions apart, not `length`: with room 64 and d 8, head 1 at position
        // 5 starts at float (64 + 5) * 8 = 552.
        std::copy(key, key + d, keys + (g * room + position) * d);
        // Values are stored unrotated; position acts only on the match between queries and keys.
        const float *value = row + (H + KV + g) * d;
        std::copy(value, value + d, values + (g * room + position) * d);
    }
}

void LlamaModel::attend(const float *row, const LlamaKvCache &cache, std::size_t layer,
                        std::int64_t position, float *out, std::vector<float> &weights) const
{
    const std::int64_t H = m_config.heads;
    const std::int64_t d = m_config.headSize();
    const std::int64_t groups = H / m_config.kvHeads;
    const std::int64_t room = cache.room();
    const float scale = static_cast<float>(1.0 / std::sqrt(static_cast<double>(d)));
    const float *keys = cache.keys[layer].data_ptr<float>();
    const float *values = cache.values[layer].data_ptr<float>();
    // Scratch space with one weight per visible position, reused between heads and calls to avoid
    // allocating each time.
    weights.resize(static_cast<std::size_t>(position + 1));
    for (std::int64_t h = 0; h < H; ++h) {
        // With 9 heads and 3 key/value heads, query heads 0-2 use head 0, 3-5 use head 1 and 6-8
        // use head 2.
        const std::int64_t g = h / groups;
        // Passing position + 1 as the count takes the place of a causal mask: the token's own
        // position is included, so keep() must have written it, and later tokens already in the
        // cache are left out.
        kernels::attendHead(row + h * d, keys + g * room * d, values + g * room * d, position + 1,
                            d, scale, out + h * d, weights.data());
    }
}

torch::Tensor LlamaModel::forward(const std::vector<int> &tokens, LlamaKvCache &cache,
                                  bool allScores, PartTeam *team) const
{
    torch::InferenceMode inference;
    if (tokens.empty()) {
        throw std::invalid_argument("no tokens to run");
    }
    std::vector<std::int64_t> ids(tokens.begin(), tokens.end());
    // All ids are checked before the cache is touched, so a refused call leaves it as it was.
    for (const std::int64_t id : ids) {
        if (id < 0 || id >= m_config.vocab) {
            throw std::invalid_argument("a token outside the vocabulary");
        }
    }
    const std::int64_t rows = static_cast<std::int64_t>(ids.size());
    const std::int64_t H = m_config.heads;
    const std::int64_t KV = m_config.kvHeads;
    const std::int64_t d = m_config.headSize();
    const std::int64_t width = (H + 2 * KV) * d;
    // Comes before `first` is read, because makeRoom() may set the length back to 0.
    makeRoom(cache, cache.length + rows);
    const std::int64_t first = cache.length;
    // The rotations depend on position alone, so they are computed once and reused in every layer.
    std::vector<float> turns(static_cast<std::size_t>(rows * d));
    for (std::int64_t t = 0; t < rows; ++t) {
        turnAt(first + t, d, m_config.ropeTheta, turns.data() + t * d);
    }
    torch::Tensor x =
        m_embedding.index_select(0, torch::tensor(ids, torch::kInt64)).to(torch::kFloat32);
    // No more parts than rows, so that no part is left without work.
    const int parts = team ? std::min<int>(team->size(), static_cast<int>(rows)) : 1;
    for (std::size_t l = 0; l < m_layers.size(); ++l) {
        const Layer &layer = m_layers[l];
        torch::Tensor qkv =
            llama::project(llama::rmsNorm(x, layer.inputNorm, m_config.rmsEps), layer.qkv, team)
                .contiguous(); // [T, (H + 2 KV) d]
        float *rowsOfQkv = qkv.data_ptr<float>();
        // The keys and values of all rows are stored before any row attends: the parts below run
        // side by side, and a row needs those of every row before it.
        for (std::int64_t t = 0; t < rows; ++t) {
            keep(rowsOfQkv + t * width, turns.data() + t * d, cache, l, first + t);
        }
        torch::Tensor mixed = torch::empty({rows, H * d}, x.options());
        float *rowsOfMixed = mixed.data_ptr<float>();
        const auto some = [&](int part, int count) {
            std::vector<float> weights;
            // Rows are dealt out in turn because later rows see more positions and cost more: with
            // 7 rows and 3 parts, part 0 takes 0, 3 and 6. Each part writes only its own rows of
            // `mixed` and has its own scratch weights.
            for (std::int64_t t = part; t < rows; t += count) {
                attend(rowsOfQkv + t * width, cache, l, first + t, rowsOfMixed + t * H * d,
                       weights);
            }
        };
        if (parts <= 1) {
            some(0, 1);
        } else {
            team->run(parts, [&](int part) { some(part, parts); });
        }
        x = x + llama::project(mixed, layer.out, team);
        // The second norm reads x with the attention already added, so these two updates cannot be
        // swapped or merged.
        x = x + llama::swiGlu(llama::rmsNorm(x, layer.postNorm, m_config.rmsEps), layer.gateUp,
                              layer.down, team);
    }
    // Raised only now: if a layer throws, the half-written positions lie beyond the length and the
    // next run overwrites them.
    cache.length += rows;
    // The product with the head is as wide as the vocabulary, so a prompt pays for it only at its
    // last row unless all scores are wanted.
    const torch::Tensor last = allScores ? x : x.narrow(0, rows - 1, 1);
    const torch::Tensor scores =
        llama::project(llama::rmsNorm(last, m_finalNorm, m_config.rmsEps), m_head, team);
    return allScores ? scores : scores.squeeze(0);
}

torch::Tensor LlamaModel::step(const std::vector<int> &tokens,
                               const std::vector<LlamaKvCache *> &caches, PartTeam *team) const
{
    torch::InferenceMode inference;
    if (tokens.empty() || tokens.size() != caches.size()) {
        throw std::invalid_argument("one token per sequence");
    }
    std::vector<std::int64_t> ids(tokens.begin(), tokens.end());
    for (std::size_t b = 0; b < ids.size(); ++b) {
        if (ids[b] < 0 || ids[b] >= m_config.vocab) {
            throw std::invalid_argument("a token outside the vocabulary");
        }
        // An unbegun cache, or one with another layer count, would be reset by makeRoom() and lose
        // its context, so it is refused before any cache changes.
        if (caches[b]->keys.size() != m_layers.size() || caches[b]->length == 0) {
            throw std::invalid_argument("a step needs a sequence already begun");
        }
        // Looks only among the earlier entries. The same cache twice would have two rows write one
        // position, possibly from two threads.
        if (std::find(caches.begin(), caches.begin() + static_cast<long>(b), caches[b]) !=
            caches.begin() + static_cast<long>(b)) {
            throw std::invalid_argument("a sequence twice in one step");
        }
    }
    const std::int64_t batch = static_cast<std::int64_t>(ids.size());
    const std::int64_t H = m_config.heads;
    const std::int64_t KV = m_config.kvHeads;
    const std::int64_t d = m_config.headSize();
    const std::int64_t width = (H + 2 * KV) * d;
    // Each sequence's rotation at its own position, the same in every layer.
    std::vector<float> turns(static_cast<std::size_t>(batch * d));
    // All growth happens here, before the parallel part, which then finds the cache tensors fixed.
    for (std::int64_t b = 0; b < batch; ++b) {
        LlamaKvCache &cache = *caches[static_cast<std::size_t>(b)];
        makeRoom(cache, cache.length + 1);
        turnAt(cache.length, d, m_config.ropeTheta, turns.data() + b * d);
    }
    torch::Tensor x =
        m_embedding.index_select(0, torch::tensor(ids, torch::kInt64)).to(torch::kFloat32);
    const int parts = team ? std::min<int>(team->size(), static_cast<int>(batch)) : 1;
    for (std::size_t l = 0; l < m_layers.size(); ++l) {
        const Layer &layer = m_layers[l];
        torch::Tensor qkv =
            llama::project(llama::rmsNorm(x, layer.inputNorm, m_config.rmsEps), layer.qkv, team)
                .contiguous(); // [B, (H + 2 KV) d]
        torch::Tensor mixed = torch::empty({batch, H * d}, x.options());
        float *rowsOfQkv = qkv.data_ptr<float>();
        float *rowsOfMixed = mixed.data_ptr<float>();
        // Each sequence on its own cache: its position kept, then attended.
        const auto some = [&](int part, int count) {
            std::vector<float> weights;
            for (std::int64_t b = part; b < batch; b += count) {
                LlamaKvCache &cache = *caches[static_cast<std::size_t>(b)];
                float *row = rowsOfQkv + b * width;
                // Unlike in forward(), one part can keep and attend in a single pass, because each
                // row reads and writes only its own sequence's cache.
                keep(row, turns.data() + b * d, cache, l, cache.length);
                attend(row, cache, l, cache.length, rowsOfMixed + b * H * d, weights);
            }
        };
        if (parts <= 1) {
            some(0, 1);
        } else {
            team->run(parts, [&](int part) { some(part, parts); });
        }
        x = x + llama::project(mixed, layer.out, team);
        x = x + llama::swiGlu(llama::rmsNorm(x, layer.postNorm, m_config.rmsEps), layer.gateUp,
                              layer.down, team);
    }
    // The length served as the write position in every layer, so it may move only after the last
    // one.
    for (LlamaKvCache *cache : caches) {
        cache->length += 1;
    }
    return llama::project(llama::rmsNorm(x, m_finalNorm, m_config.rmsEps), m_head, team);
}

int LlamaModel::choose(const torch::Tensor &scores, const std::vector<int> &reply,
                       const GenerationSettings &settings) const
{
    // Cloned because to() and contiguous() may return the caller's own tensor, which the edits
    // below would change.
    torch::Tensor adjusted = scores.to(torch::kFloat32).contiguous().clone();
    float *s = adjusted.data_ptr<float>();
    if (settings.repetitionPenalty > 1.0) {
        // A set, so a token that occurs several times is penalised once. Reply tokens index the
        // scores directly and must lie within the vocabulary.
        const std::unordered_set<int> seen(reply.begin(), reply.end());
        for (const int t : seen) {
            // Negative scores are multiplied, since dividing would raise them: with a penalty of
            // 1.15, 2.3 drops to 2.0 and -2.0 drops to -2.3.
            s[t] = s[t] > 0 ? float(s[t] / settings.repetitionPenalty)
                            : float(s[t] * settings.repetitionPenalty);
        }
    }
    if (settings.favour != 0.0f) {
        for (const int t : settings.favouredTokens) {
            // A token listed twice among the favoured ones gets the bonus twice.
            if (t >= 0 && t < m_config.vocab &&
                std::find(reply.begin(), reply.end(), t) == reply.end()) {
                s[t] += settings.favour;
            }
        }
    }
    if (reply.empty()) {
        for (const int t : settings.bannedFirstTokens) {
            if (t >= 0 && t < m_config.vocab) {
                s[t] = -std::numeric_limits<float>::infinity();
            }
        }
    }
    const int n = settings.noRepeatNgram;
    // Both 0 and 1 turn the guard off. Below n - 1 tokens there is no run that could be completed.
    if (n > 1 && reply.size() >= static_cast<std::size_t>(n - 1)) {
        const std::size_t tail = reply.size() - static_cast<std::size_t>(n - 1);
        // Compares the last n - 1 tokens with each earlier run and bans what followed it. With n 3
        // and the reply 5 7 9 5 7, the tail 5 7 matches at i = 0, so 9 is banned. The bound stops
        // before the tail would match itself.
        for (std::size_t i = 0; i + static_cast<std::size_t>(n - 1) < reply.size(); ++i) {
            if (std::equal(reply.begin() + static_cast<long>(i),
                           reply.begin() + static_cast<long>(i) + n - 1,
                           reply.begin() + static_cast<long>(tail))) {
                s[reply[i + static_cast<std::size_t>(n - 1)]] =
                    -std::numeric_limits<float>::infinity();
            }
        }
    }
    return static_cast<int>(adjusted.argmax().item<std::int64_t>());
}

Generation LlamaModel::generate(const std::vector<int> &prompt, LlamaKvCache &cache,
                                const GenerationSettings &settings,
                                const std::function<bool(int token)> &onToken, PartTeam *team) const
{
    torch::InferenceMode inference;
    Generation result;
    if (prompt.empty()) {
        throw std::invalid_argument("generation needs a prompt");
    }
    // Runs even when maxTokens is 0, so the prompt enters the cache in any case.
    torch::Tensor scores = forward(prompt, cache, false, team);
    const std::unordered_set<int> stops(settings.stopTokens.begin(), settings.stopTokens.end());
    for (int step = 0; step < settings.maxTokens; ++step) {
        // Looked at only between tokens, so a prompt or step already under way runs to its end
        // past the deadline.
        if (std::chrono::steady_clock::now() >= settings.deadline) {
            return result;
        }
        // The guards see only the reply, so words of the prompt may be repeated without penalty.
        const int next = choose(scores, result.tokens, settings);
        // The stop token enters neither the reply nor the cache.
        if (stops.count(next) != 0) {
            result.finished = true;
            return result;
        }
        result.tokens.push_back(next);
        // The token is already in the result when the callback refuses it, but has not been run
        // into the cache.
        if (onToken && !onToken(next)) {
            return result;
        }
        // The scores after the last allowed token would go unused, so its step is skipped. A reply
        // ended by length thus leaves its last token out of the cache, while one ended by a stop
        // token or the deadline has all of them there.
        if (step + 1 < settings.maxTokens) {
            scores = this->step({next}, {&cache}, team)[0];
        }
    }
    return result;
}

} // namespace koutou::neural
