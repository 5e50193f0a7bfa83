// The model layers as the speech models run them, split into parts of rows
// for threads of their own, against the plain formulas on small random
// weights.
#include "InferenceGate.h"
#include "RowParallel.h"
#include "TorchWeights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace koutou::neural;

namespace {

constexpr int kDim = 32;
constexpr int kHeads = 4;

Dense randomDense(int out, int in)
{
    return {torch::randn({out, in}) * 0.2, torch::randn({out}) * 0.1};
}

Norm randomNorm()
{
    return {torch::randn({kDim}) * 0.1 + 1.0, torch::randn({kDim}) * 0.1, 1e-5};
}

struct PlainLayer
{
    Dense q, k, v, out, fc1, fc2;
    Norm attentionNorm, ffnNorm;

    // The layer as written in the models' papers, on [1, T, D].
    torch::Tensor operator()(const torch::Tensor &h, NormPlacement norms) const
    {
        const double scale = 1.0 / std::sqrt(double(kDim / kHeads));
        const auto attend = [&](const torch::Tensor &x) {
            return out(multiHeadAttention(q(x) * scale, k(x), v(x), kHeads));
        };
        if (norms == NormPlacement::Before) {
            const torch::Tensor x = h + attend(attentionNorm(h));
            return x + fc2(torch::gelu(fc1(ffnNorm(x))));
        }
        const torch::Tensor x = attentionNorm(h + attend(h));
        return ffnNorm(x + fc2(torch::gelu(fc1(x))));
    }

    TransformerLayer stacked() const
    {
        return {{torch::cat({q.weight, k.weight, v.weight}, 0),
                 torch::cat({q.bias, k.bias, v.bias}, 0)},
                out,
                attentionNorm,
                fc1,
                fc2,
                ffnNorm};
    }
};

} // namespace

class TransformerLayerInParts : public testing::TestWithParam<std::tuple<NormPlacement, int, int>>
{
};

TEST_P(TransformerLayerInParts, EqualsThePlainLayer)
{
    const auto [norms, rows, threads] = GetParam();
    c10::InferenceMode inference;
    torch::manual_seed(7);
    const PlainLayer plain{randomDense(kDim, kDim),
                           randomDense(kDim, kDim),
                           randomDense(kDim, kDim),
                           randomDense(kDim, kDim),
                           randomDense(4 * kDim, kDim),
                           randomDense(kDim, 4 * kDim),
                           randomNorm(),
                           randomNorm()};
    const torch::Tensor h = torch::randn({rows, kDim});
    const torch::Tensor expected = plain(h.unsqueeze(0), norms).squeeze(0);
    const torch::Tensor got = runTransformerLayer(plain.stacked(), h, kHeads, norms, threads);
    ASSERT_EQ(got.sizes(), expected.sizes());
    EXPECT_LT((got - expected).abs().max().item<float>(), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(RowsAndThreads, TransformerLayerInParts,
                         testing::Combine(testing::Values(NormPlacement::Before,
                                                          NormPlacement::After),
                                          testing::Values(1, 37, 181), testing::Values(1, 3)));

TEST(DenseInParts, EqualsOneMatrixProduct)
{
    c10::InferenceMode inference;
    torch::manual_seed(3);
    const Dense dense = randomDense(24, kDim);
    const torch::Tensor x = torch::randn({101, kDim});
    for (const int threads : {1, 2, 5}) {
        const torch::Tensor got = denseInParts(dense, x, threads, true);
        EXPECT_LT((got - torch::gelu(dense(x))).abs().max().item<float>(), 1e-5) << threads;
        const torch::Tensor linear = denseInParts({dense.weight, {}}, x, threads);
        EXPECT_LT((linear - torch::matmul(x, dense.weight.t())).abs().max().item<float>(), 1e-5)
            << threads;
    }
}

// A decoding step's few rows go through matrix-vector products, more rows
// through one matrix product: both are the dense layer, in any leading shape.
TEST(Dense, FewRowsAndManyRowsEqualTheLinearLayer)
{
    c10::InferenceMode inference;
    torch::manual_seed(5);
    const Dense dense = randomDense(24, kDim);
    const Dense noBias{dense.weight, {}};
    const std::vector<std::vector<std::int64_t>> shapes = {{kDim},
                                                           {1, kDim},
                                                           {1, 1, kDim},
                                                           {4, 1, kDim},
                                                           {Dense::kFewRows, kDim},
                                                           {Dense::kFewRows + 1, kDim},
                                                           {2, 3, kDim}};
    for (const auto &shape : shapes) {
        const torch::Tensor x = torch::randn(shape);
        for (const Dense *d : {&dense, &noBias}) {
            const torch::Tensor got = (*d)(x);
            const torch::Tensor expected = torch::linear(x, d->weight, d->bias);
            ASSERT_EQ(got.sizes(), expected.sizes()) << x.sizes();
            EXPECT_LT((got - expected).abs().max().item<float>(), 1e-5) << x.sizes();
        }
    }
}

// A run alone gets all its threads; runs going on together share the cores,
// down to one thread each; a run that ended no longer counts.
TEST(InferenceGate, RunsShareTheCores)
{
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int most = std::clamp(cores, 1, 6);
    InferenceGate gate(4 * cores, 6);
    {
        const InferenceGate::Pass alone(gate);
        EXPECT_EQ(alone.threads(), most);
    }
    std::vector<std::unique_ptr<InferenceGate::Pass>> runs;
    for (int i = 0; i < cores; ++i) {
        runs.push_back(std::make_unique<InferenceGate::Pass>(gate));
    }
    EXPECT_EQ(runs.back()->threads(), 1);
    EXPECT_EQ(runs.front()->threads(), most);
    runs.clear();
    const InferenceGate::Pass again(gate);
    EXPECT_EQ(again.threads(), most);
    InferenceGate oneThread(4, 1);
    EXPECT_EQ(InferenceGate::Pass(oneThread).threads(), 1);
}

TEST(RowParallel, PartsCoverEveryRowOnce)
{
    for (const std::int64_t rows : {0, 1, 7, 100, 181}) {
        for (const int parts : {1, 2, 3, 8}) {
            std::int64_t next = 0;
            for (int part = 0; part < parts; ++part) {
                const RowRange r = rowsOfPart(rows, parts, part);
                EXPECT_EQ(r.begin, next) << rows << " rows, part " << part << " of " << parts;
                next += r.count;
            }
            EXPECT_EQ(next, rows);
        }
    }
    EXPECT_EQ(partsFor(181, 4, 16), 4);
    EXPECT_EQ(partsFor(40, 4, 16), 2);
    EXPECT_EQ(partsFor(3, 4, 16), 1);
    EXPECT_EQ(partsFor(181, 0, 16), 1);
}

TEST(RowParallel, RunsEveryPartAndPassesOnAFailure)
{
    std::vector<std::atomic<int>> runs(4);
    runInParts(4, [&](int part) { ++runs[static_cast<std::size_t>(part)]; });
    for (const auto &count : runs) {
        EXPECT_EQ(count.load(), 1);
    }
    std::atomic<int> finished{0};
    EXPECT_THROW(runInParts(3,
                            [&](int part) {
                                if (part == 1) {
                                    throw std::runtime_error("part failed");
                                }
                                ++finished;
                            }),
                 std::runtime_error);
    EXPECT_EQ(finished.load(), 2);
}
