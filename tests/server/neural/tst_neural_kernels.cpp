// The language model's own kernels on every vector path this processor
// has, against libtorch's float32 products on shapes with and without
// remainders of the vectors and tiles, alone and split among a team; and
// the team itself.
#include "BfloatKernels.h"
#include "PartTeam.h"

#include <torch/torch.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <tuple>

using namespace koutou::neural;
using kernels::Path;

namespace {

// Checks the vector kernels by running each on random tensors, with the path named in the call,
// and comparing the result with the same computation done by libtorch. The matrix product is a
// parameterized suite over path, shape and thread count, while the dot product, scaled sum and
// attention tests loop over their paths themselves. Paths the processor lacks are skipped, so a
// pass covers just the paths present. The last test runs no kernel: it counts how often a team
// calls each part.
struct Shape
{
    // The input is rows by inner, the weights are outputs by inner, and the product is rows by
    // outputs.
    std::int64_t rows;
    std::int64_t inner;
    std::int64_t outputs;
};

class BfloatMatmul : public testing::TestWithParam<std::tuple<Path, Shape, int>>
{
};

TEST_P(BfloatMatmul, IsTheFloatProductOfTheRoundedWeights)
{
    const auto [path, shape, threads] = GetParam();
    if (!kernels::supported(path)) {
        GTEST_SKIP() << kernels::nameOf(path) << " is not on this processor";
    }
    // The seed leaves out path and thread count, so a shape meets the same numbers in each
    // combination: 4x33x9 gives 4000 + 33 + 9 = 4042.
    torch::manual_seed(shape.rows * 1000 + shape.inner + shape.outputs);
    const torch::Tensor x = torch::randn({shape.rows, shape.inner});
    const torch::Tensor weights = torch::randn({shape.outputs, shape.inner}).to(torch::kBFloat16);
    // Some paths round the input to bfloat16 as well. The reference must then start from the
    // rounded input, or the rounding alone could exceed the tolerance; the kernel itself still
    // gets the unrounded x.
    const torch::Tensor input =
        kernels::roundsInputs(path) ? x.to(torch::kBFloat16).to(torch::kFloat32) : x;
    const torch::Tensor expected = torch::linear(input, weights.to(torch::kFloat32));
    // The filler makes an element that is left unwritten, or added to instead of set, stand out.
    torch::Tensor got = torch::full({shape.rows, shape.outputs}, 1234.0f);
    PartTeam team(threads);
    kernels::bfloatMatmul(x.data_ptr<float>(), shape.rows, shape.inner,
                          reinterpret_cast<const std::uint16_t *>(weights.data_ptr()),
                          shape.outputs, got.data_ptr<float>(), threads > 1 ? &team : nullptr,
                          path);
    // The relative tolerance comes first, then the absolute one: an expected 10 may be off by 1e-3
    // + 10 * 1e-4 = 0.002.
    EXPECT_TRUE(torch::allclose(got, expected, 1e-4, 1e-3))
        << kernels::nameOf(path) << " " << shape.rows << "x" << shape.inner << "x" << shape.outputs
        << ", largest difference " << (got - expected).abs().max().item<float>();
}

// 5 paths, 10 shapes and 2 thread counts make 100 cases. One-row shapes also run with three
// threads, where there are fewer rows than team members.
INSTANTIATE_TEST_SUITE_P(Shapes, BfloatMatmul,
                         testing::Combine(testing::Values(Path::Plain, Path::Avx2, Path::Avx512,
                                                          Path::Avx512Bf16, Path::Best),
                                          testing::Values(Shape{1, 5, 3}, Shape{1, 576, 1},
                                                          Shape{3, 16, 7}, Shape{4, 33, 9},
                                                          Shape{5, 8, 4}, Shape{8, 576, 130},
                                                          Shape{37, 100, 69}, Shape{70, 48, 257},
                                                          Shape{2, 31, 5}, Shape{6, 64, 12}),
                                          testing::Values(1, 3)));

TEST(BfloatKernels, DotAndScaledSumsOnEveryPath)
{
    for (const Path path : {Path::Plain, Path::Avx2, Path::Avx512, Path::Avx512Bf16}) {
        if (!kernels::supported(path)) {
            continue;
        }
        // The lengths lie on and around 8 and 16, the floats in an AVX2 and an AVX-512 register;
        // 33 is two of the wider ones plus one left over.
        for (const std::int64_t n : {0, 1, 7, 8, 15, 16, 17, 33, 64, 100}) {
            // At least one element is allocated, so length 0 still has a valid pointer and a value
            // that must stay untouched.
            const torch::Tensor a = torch::randn({std::max<std::int64_t>(n, 1)});
            const torch::Tensor b = torch::randn({std::max<std::int64_t>(n, 1)});
            const double expected =
                n == 0 ? 0.0 : (a.narrow(0, 0, n) * b.narrow(0, 0, n)).sum().item<double>();
            EXPECT_NEAR(kernels::dot(a.data_ptr<float>(), b.data_ptr<float>(), n, path), expected,
                        1e-4)
                << kernels::nameOf(path) << " " << n;
            torch::Tensor y = a.clone();
            kernels::addScaled(y.data_ptr<float>(), b.data_ptr<float>(), 0.5f, n, path);
            EXPECT_TRUE(torch::allclose(y.narrow(0, 0, n), (a + 0.5 * b).narrow(0, 0, n)))
                << kernels::nameOf(path) << " " << n;
            if (n == 0) {
                EXPECT_TRUE(torch::equal(y, a)); // nothing past the end written
            }
        }
    }
}

// One head of attention is the softmax formula over the rows given.
TEST(BfloatKernels, AttendHeadIsSoftmaxAttention)
{
    for (const Path path : {Path::Plain, Path::Avx2, Path::Avx512, Path::Avx512Bf16}) {
        if (!kernels::supported(path)) {
            continue;
        }
        // With one row the softmax weight is 1, so the output must be that row of v.
        for (const std::int64_t count : {1, 2, 37}) {
            for (const std::int64_t d : {8, 20, 64}) {
                const torch::Tensor q = torch::randn({d});
                const torch::Tensor k = torch::randn({count, d});
                const torch::Tensor v = torch::randn({count, d});
                const float scale = 1.0f / std::sqrt(float(d));
                const torch::Tensor expected =
                    torch::mv(v.t(), torch::softmax(torch::mv(k, q) * scale, 0));
                torch::Tensor out = torch::full({d}, 99.0f);
                // One float of scratch space per key row.
                std::vector<float> scratch(static_cast<std::size_t>(count));
                kernels::attendHead(q.data_ptr<float>(), k.data_ptr<float>(), v.data_ptr<float>(),
                                    count, d, scale, out.data_ptr<float>(), scratch.data(), path);
                EXPECT_TRUE(torch::allclose(out, expected, 1e-5, 1e-5))
                    << kernels::nameOf(path) << " " << count << " rows of " << d;
            }
        }
    }
}

// Every part once per run, over many runs; a part's failure reaches the
// caller and the team stays usable.
TEST(PartTeam, RunsEveryPartOnceAndPassesFailuresOn)
{
    PartTeam team(4);
    EXPECT_EQ(team.size(), 4);
    for (int run = 0; run < 500; ++run) {
        const int parts = 1 + run % 6; // more than the team: clamped
        // One slot per team member, so a part number of 4 or more would write outside the array.
        std::atomic<int> seen[4] = {0, 0, 0, 0};
        team.run(parts, [&](int part) { ++seen[part]; });
        for (int p = 0; p < 4; ++p) {
            // Run 1 asks for 2 parts, so slots 0 and 1 hold 1 and the others 0; run 5 asks for 6
            // and fills all four once.
            EXPECT_EQ(seen[p].load(), p < std::min(parts, 4) ? 1 : 0) << run << " " << p;
        }
    }
    // The first and the last part fail in turn, on the same team.
    for (const int failing : {0, 3}) {
        EXPECT_THROW(team.run(4,
                              [&](int part) {
                                  if (part == failing) {
                                      throw std::runtime_error("part failed");
                                  }
                              }),
                     std::runtime_error);
    }
    std::atomic<int> after{0};
    team.run(4, [&](int) { ++after; });
    EXPECT_EQ(after.load(), 4);
}

} // namespace
