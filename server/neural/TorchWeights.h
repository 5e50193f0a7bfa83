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
    torch::Tensor weight;
    torch::Tensor bias;
    torch::Tensor operator()(const torch::Tensor &x) const
    {
        return torch::linear(x, weight, bias);
    }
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

// Multi-head attention of query rows over key/value rows ([1, T, D] each,
// already projected, the queries already scaled); `mask` (when defined) is
// added to the scores ([Tq, Tk], -inf where a query must not look).
torch::Tensor multiHeadAttention(const torch::Tensor &q, const torch::Tensor &k,
                                 const torch::Tensor &v, int heads, const torch::Tensor &mask = {});

} // namespace koutou::neural
