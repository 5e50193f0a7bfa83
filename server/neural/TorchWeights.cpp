#include "TorchWeights.h"

#include <stdexcept>

namespace koutou::neural {

TorchWeights::TorchWeights(const std::filesystem::path &file) : m_file(file) {}

torch::Tensor TorchWeights::get(const std::string &name,
                                const std::vector<std::int64_t> &shape) const
{
    const SafeTensorsFile::Entry &entry = m_file.entry(name);
    if (!shape.empty() && entry.shape != shape) {
        throw std::runtime_error(m_file.path().filename().string() + ": tensor " + name +
                                 " has another shape than the model needs");
    }
    torch::Tensor tensor = torch::empty(entry.shape, torch::kFloat32);
    m_file.readFloatsInto(name, tensor.data_ptr<float>());
    return tensor;
}

Dense denseOf(const TorchWeights &weights, const std::string &prefix, bool withBias)
{
    Dense dense;
    dense.weight = weights.get(prefix + ".weight");
    if (withBias) {
        dense.bias = weights.get(prefix + ".bias");
    }
    return dense;
}

Norm normOf(const TorchWeights &weights, const std::string &prefix, double eps)
{
    return {weights.get(prefix + ".weight"), weights.get(prefix + ".bias"), eps};
}

torch::Tensor multiHeadAttention(const torch::Tensor &q, const torch::Tensor &k,
                                 const torch::Tensor &v, int heads, const torch::Tensor &mask)
{
    const auto split = [heads](const torch::Tensor &x) {
        return x.view({x.size(0), x.size(1), heads, x.size(2) / heads}).transpose(1, 2);
    };
    torch::Tensor scores = torch::matmul(split(q), split(k).transpose(-2, -1));
    if (mask.defined()) {
        scores = scores + mask;
    }
    const torch::Tensor mixed = torch::matmul(torch::softmax(scores, -1), split(v));
    return mixed.transpose(1, 2).reshape({q.size(0), q.size(1), q.size(2)});
}

} // namespace koutou::neural
