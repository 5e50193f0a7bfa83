/*
 * Builds layers from stored tensors and runs them. denseOf, normOf and stackedDenseOf gather
 * weights by name into the structs the run functions take. denseInParts and runTransformerLayer
 * allocate the whole result first and let the parts of runInParts fill their own rows of it
 * through views, so nothing has to be joined afterwards. multiHeadAttention works on the calling
 * thread's tensors in one piece and takes projections made beforehand.
 */
#include "TorchWeights.h"

#include "RowParallel.h"

#include <cmath>
#include <stdexcept>

namespace koutou::neural {

TorchWeights::TorchWeights(const std::filesystem::path &file) : m_file(file) {}

torch::Tensor TorchWeights::get(const std::string &name,
                                const std::vector<std::int64_t> &shape) const
{
    const SafeTensorsFile::Entry &entry = m_file.entry(name);
    // An empty `shape` means no check, so a scalar can't be asked for by shape.
    if (!shape.empty() && entry.shape != shape) {
        throw std::runtime_error(m_file.path().filename().string() + ": tensor " + name +
                                 " has another shape than the model needs");
    }
    // A new tensor is contiguous and has the entry's number of elements, so the file can be read
    // straight into it.
    torch::Tensor tensor = torch::empty(entry.shape, torch::kFloat32);
    m_file.readFloatsInto(name, tensor.data_ptr<float>());
    return tensor;
}

torch::Tensor Dense::operator()(const torch::Tensor &x) const
{
    // All leading dimensions count as rows: [1, 5, D] has 5. The last dimension of x must be the
    // weight's input width.
    const std::int64_t in = weight.size(1);
    const std::int64_t rows = x.numel() / in;
    if (rows > kFewRows) {
        return torch::linear(x, weight, bias);
    }
    // A few rows (a decoding step): a matrix-vector product per row reads
    // the weights (from the cache after the first row), where the matrix
    // product would first copy them all into its own layout.
    const torch::Tensor flat = x.reshape({rows, in});
    torch::Tensor y = torch::empty({rows, weight.size(0)}, x.options());
    for (std::int64_t r = 0; r < rows; ++r) {
        // A view of row r, so the product is written into y itself.
        torch::Tensor out = y.select(0, r);
        if (bias.defined()) {
            torch::addmv_out(out, bias, weight, flat.select(0, r));
        } else {
            torch::mv_out(out, weight, flat.select(0, r));
        }
    }
    // Puts the leading dimensions back with the new width: [1, 5, 512] through a layer 1024 wide
    // gives [1, 5, 1024].
    std::vector<std::int64_t> shape = x.sizes().vec();
    shape.back() = weight.size(0);
    return y.view(shape);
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

// The order of the names sets the order of the output columns. runTransformerLayer cuts them as
// queries, keys and values, so the projections must be given in that order.
Dense stackedDenseOf(const TorchWeights &weights, const std::string &first,
                     const std::string &second, const std::string &third, bool secondHasBias)
{
    const Dense a = denseOf(weights, first);
    const Dense b = denseOf(weights, second, secondHasBias);
    const Dense c = denseOf(weights, third);
    // Zeros stand in for a missing bias, so that the stack has one bias of full length and the
    // second layer's outputs are unchanged by it. This needs the first two layers to be equally
    // wide.
    const torch::Tensor secondBias = secondHasBias ? b.bias : torch::zeros_like(a.bias);
    return {torch::cat({a.weight, b.weight, c.weight}, 0),
            torch::cat({a.bias, secondBias, c.bias}, 0)};
}

namespace {

// Rows below which a part is not worth its thread.
constexpr std::int64_t kMinimumRowsPerPart = 16;

} // namespace

// Expects x as [rows, in]; the split is over the first dimension.
torch::Tensor denseInParts(const Dense &dense, const torch::Tensor &x, int threads, bool gelu)
{
    const std::int64_t rows = x.size(0);
    torch::Tensor y = torch::empty({rows, dense.weight.size(0)}, x.options());
    const int parts = partsFor(rows, threads, kMinimumRowsPerPart);
    const torch::Tensor weightT = dense.weight.t();
    runInParts(parts, [&](int part) {
        const RowRange r = rowsOfPart(rows, parts, part);
        // A view into y: the product lands in the shared result, in rows no other part touches.
        torch::Tensor slice = y.narrow(0, r.begin, r.count);
        const torch::Tensor in = x.narrow(0, r.begin, r.count);
        if (dense.bias.defined()) {
            torch::addmm_out(slice, dense.bias, in, weightT);
        } else {
            torch::mm_out(slice, in, weightT);
        }
        if (gelu) {
            slice.copy_(torch::gelu(slice));
        }
    });
    return y;
}

// Runs in two passes, and the first must be finished for all rows before the second begins, since
// a row's attention reads the keys and values of the whole sequence. D must be divisible by
// `heads`; D = 768 with 12 heads gives a headSize of 64.
torch::Tensor runTransformerLayer(const TransformerLayer &layer, const torch::Tensor &h, int heads,
                                  NormPlacement norms, int threads)
{
    const std::int64_t rows = h.size(0);
    const std::int64_t d = h.size(1);
    const std::int64_t headSize = d / heads;
    const double scale = 1.0 / std::sqrt(double(headSize));
    const int parts = partsFor(rows, threads, kMinimumRowsPerPart);
    const bool before = norms == NormPlacement::Before;

    // Queries, keys and values of every row.
    torch::Tensor qkv = torch::empty({rows, 3 * d}, h.options());
    const torch::Tensor qkvT = layer.qkv.weight.t();
    runInParts(parts, [&](int part) {
        const RowRange r = rowsOfPart(rows, parts, part);
        const torch::Tensor in = h.narrow(0, r.begin, r.count);
        torch::Tensor slice = qkv.narrow(0, r.begin, r.count);
        // Pre-norm layers normalise the projection's input here; post-norm layers take the rows as
        // they are.
        torch::addmm_out(slice, layer.qkv.bias, before ? layer.attentionNorm(in) : in, qkvT);
    });
    const auto byHead = [&](const torch::Tensor &x) {
        return x.reshape({x.size(0), heads, headSize}).transpose(0, 1); // [H, n, dh]
    };
    // Keys are turned so that a part's queries [H, n, dh] times keys [H, dh, T] give scores [H, n,
    // T], one for each pair of rows.
    const torch::Tensor keys = byHead(qkv.narrow(1, d, d)).transpose(1, 2); // [H, dh, T]
    const torch::Tensor values = byHead(qkv.narrow(1, 2 * d, d));           // [H, T, dh]

    // Each part's rows attend over all rows, then the feed-forward block.
    torch::Tensor next = torch::empty_like(h);
    runInParts(parts, [&](int part) {
        const RowRange r = rowsOfPart(rows, parts, part);
        // Scaling the queries gives the same scores as scaling the products afterwards.
        const torch::Tensor queries =
            byHead(qkv.narrow(0, r.begin, r.count).narrow(1, 0, d)) * scale;
        // The softmax runs over the T keys, so a query's weights sum to 1.
        const torch::Tensor weights = torch::softmax(torch::bmm(queries, keys), -1);
        const torch::Tensor mixed =
            torch::bmm(weights, values).transpose(0, 1).reshape({r.count, d});
        // The residual adds the rows as they came in, not the normalised ones, in both placements.
        torch::Tensor x = h.narrow(0, r.begin, r.count) + layer.out(mixed);
        if (before) {
            x = x + layer.fc2(torch::gelu(layer.fc1(layer.ffnNorm(x))));
        } else {
            x = layer.attentionNorm(x);
            x = layer.ffnNorm(x + layer.fc2(torch::gelu(layer.fc1(x))));
        }
        next.narrow(0, r.begin, r.count).copy_(x);
    });
    return next;
}

// Splits [1, T, D] into [1, H, T, dh], so the mask broadcasts over the heads. An -inf in the mask
// becomes a weight of 0 after the softmax; a query needs at least one key left open, as a row of
// -inf alone gives NaN. The output has the queries' row count and width.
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
