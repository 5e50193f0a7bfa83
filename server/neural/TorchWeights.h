#pragma once

#include "SafeTensors.h"

#include <torch/torch.h>

#include <string>
#include <vector>

namespace koutou::neural {

// The tensors of one safetensors file as float32 torch tensors.
class TorchWeights
{
public:
    explicit TorchWeights(const std::filesystem::path &file);

    // Throws std::runtime_error when the tensor is missing or its shape is
    // not `shape` (when given).
    torch::Tensor get(const std::string &name, const std::vector<std::int64_t> &shape = {}) const;
    bool contains(const std::string &name) const { return m_file.contains(name); }

private:
    SafeTensorsFile m_file;
};

// A dense layer y = x Wᵀ + b (b may be undefined).
struct Dense
{
    // Up to this many rows go through one matrix-vector product each.
    static constexpr std::int64_t kFewRows = 8;
    torch::Tensor weight;
    torch::Tensor bias;
    torch::Tensor operator()(const torch::Tensor &x) const;
};

struct Norm
{
    torch::Tensor weight;
    torch::Tensor bias;
    double eps = 1e-5;
    torch::Tensor operator()(const torch::Tensor &x) const
    {
        return torch::layer_norm(x, {weight.size(0)}, weight, bias, eps);
    }
};

Dense denseOf(const TorchWeights &weights, const std::string &prefix, bool withBias = true);
Norm normOf(const TorchWeights &weights, const std::string &prefix, double eps = 1e-5);

// Three dense layers over the same input stacked into one ([3D, D]), the
// second without a bias when `secondHasBias` is false.
Dense stackedDenseOf(const TorchWeights &weights, const std::string &first,
                     const std::string &second, const std::string &third,
                     bool secondHasBias = true);

// One transformer encoder layer over the rows of one sequence ([T, D]):
// self-attention (queries, keys and values from one stacked projection, the
// queries scaled by 1/sqrt(D/heads)) and a feed-forward block, each with a
// residual. Pre-norm layers normalise before each block, post-norm layers
// after each residual.
struct TransformerLayer
{
    Dense qkv;
    Dense out;
    Norm attentionNorm;
    Dense fc1;
    Dense fc2;
    Norm ffnNorm;
};
enum class NormPlacement
{
    Before,
    After
};
// The layer's output rows, computed in up to `threads` parts of rows.
torch::Tensor runTransformerLayer(const TransformerLayer &layer, const torch::Tensor &h, int heads,
                                  NormPlacement norms, int threads);

// x Wᵀ (+ b) over [T, in] rows, the output rows in up to `threads` parts;
// `gelu` applies the (exact) GELU to the result.
torch::Tensor denseInParts(const Dense &dense, const torch::Tensor &x, int threads,
                           bool gelu = false);

// Multi-head attention of query rows over key/value rows ([1, T, D] each,
// already projected, the queries already scaled); `mask` (when defined) is
// added to the scores ([Tq, Tk], -inf where a query must not look).
torch::Tensor multiHeadAttention(const torch::Tensor &q, const torch::Tensor &k,
                                 const torch::Tensor &v, int heads, const torch::Tensor &mask = {});

} // namespace koutou::neural
