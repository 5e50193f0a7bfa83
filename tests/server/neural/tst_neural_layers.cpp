// The model layers as the speech models run them, split into parts of rows
// for threads of their own, against the plain formulas on small random
// weights.
#include "InferenceGate.h"
#include "RowParallel.h"
#include "TorchWeights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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

// Waits (bounded) until the condition holds; false after a minute.
bool eventually(const std::function<bool()> &condition)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Passes go in the order they were asked for: a cheap run that would fit
// does not go ahead of a dear one waiting for room.
TEST(InferenceGate, PassesGoInTheOrderAskedWithinTheBudget)
{
    InferenceGate gate(4, 1, 10.0);
    auto held = std::make_unique<InferenceGate::Pass>(gate, 8.0);
    std::vector<std::unique_ptr<InferenceGate::Pass>> passes(2);
    std::thread dear([&] { passes[0] = std::make_unique<InferenceGate::Pass>(gate, 8.0); });
    ASSERT_TRUE(eventually([&] { return gate.waiting() == 1; }));
    std::thread cheap([&] { passes[1] = std::make_unique<InferenceGate::Pass>(gate, 1.0); });
    ASSERT_TRUE(eventually([&] { return gate.waiting() == 2; }));
    // The cheap run would fit beside the held one (8 + 1 of 10) but waits
    // behind the dear one asked for first.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(gate.running(), 1);
    EXPECT_EQ(gate.waiting(), 2);
    held.reset();
    dear.join();
    cheap.join();
    EXPECT_EQ(gate.running(), 2); // 8 + 1 fit in 10
    passes.clear();
    // A run dearer than the whole budget still goes when it is alone.
    const InferenceGate::Pass alone(gate, 100.0);
    EXPECT_EQ(gate.running(), 1);
}

// Long recordings take a pass per window: a short run that comes in while
// they hold every pass waits for one window, not for their whole runs.
TEST(InferenceGate, AShortRunWaitsBehindAtMostOneWindow)
{
    InferenceGate gate(8, 1, 20.0);
    std::mutex mutex;
    std::condition_variable changed;
    int permits = 0;
    int windowsDone = 0;
    const auto longRun = [&] {
        for (int window = 0; window < 4; ++window) {
            InferenceGate::Pass pass(gate, 10.0);
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return permits > 0; });
            --permits;
            ++windowsDone;
        }
    };
    std::thread first(longRun);
    std::thread second(longRun);
    ASSERT_TRUE(eventually([&] { return gate.running() == 2; }));
    std::atomic<int> doneWhenAdmitted{-1};
    std::thread shortRun([&] {
        InferenceGate::Pass pass(gate, 3.0);
        std::lock_guard lock(mutex);
        doneWhenAdmitted = windowsDone;
    });
    ASSERT_TRUE(eventually([&] { return gate.waiting() == 1; }));
    {
        std::lock_guard lock(mutex);
        permits = 1;
    }
    changed.notify_all();
    ASSERT_TRUE(eventually([&] { return doneWhenAdmitted >= 0; }));
    EXPECT_EQ(doneWhenAdmitted, 1);
    shortRun.join();
    {
        std::lock_guard lock(mutex);
        permits = 100;
    }
    changed.notify_all();
    first.join();
    second.join();
    EXPECT_EQ(windowsDone, 8);
}

// The windows of long recordings run in the background: they leave room
// for ordinary runs (a quarter of the lanes and of the budget), never go
// while an ordinary run waits, and take their turns in order among
// themselves.
TEST(InferenceGate, OrdinaryRunsGoBeforeBackgroundOnes)
{
    using Kind = InferenceGate::Kind;
    using Passes = std::vector<std::unique_ptr<InferenceGate::Pass>>;
    const auto hold = [](InferenceGate &gate, Passes &passes, int count, double cost, Kind kind) {
        for (int i = 0; i < count; ++i) {
            passes.push_back(std::make_unique<InferenceGate::Pass>(gate, cost, kind));
        }
    };
    {
        // Three windows of 10 take the background's 30 of 40: a fourth
        // waits, a short recording's run goes at once beside them.
        InferenceGate gate(8, 1, 40.0);
        Passes windows;
        hold(gate, windows, 3, 10.0, Kind::Background);
        std::unique_ptr<InferenceGate::Pass> fourth;
        std::thread waiter(
            [&] { fourth = std::make_unique<InferenceGate::Pass>(gate, 10.0, Kind::Background); });
        ASSERT_TRUE(eventually([&] { return gate.waiting() == 1; }));
        {
            const InferenceGate::Pass shortRun(gate, 3.0);
            EXPECT_EQ(gate.running(), 4);
        }
        EXPECT_EQ(gate.waiting(), 1);
        windows.pop_back();
        waiter.join();
        EXPECT_EQ(gate.running(), 3);
    }
    {
        // Every lane taken; a window waits, then an ordinary run: the lane
        // freed goes to the ordinary run, the next one to the window.
        InferenceGate gate(4, 1);
        Passes windows;
        hold(gate, windows, 3, 1.0, Kind::Background);
        auto ordinary = std::make_unique<InferenceGate::Pass>(gate, 1.0);
        std::unique_ptr<InferenceGate::Pass> window;
        std::unique_ptr<InferenceGate::Pass> later;
        std::thread first(
            [&] { window = std::make_unique<InferenceGate::Pass>(gate, 1.0, Kind::Background); });
        ASSERT_TRUE(eventually([&] { return gate.waiting() == 1; }));
        std::thread second([&] { later = std::make_unique<InferenceGate::Pass>(gate, 1.0); });
        ASSERT_TRUE(eventually([&] { return gate.waiting() == 2; }));
        windows.pop_back();
        second.join();
        EXPECT_EQ(gate.waiting(), 1);
        EXPECT_EQ(gate.running(), 4);
        ordinary.reset();
        first.join();
        EXPECT_EQ(gate.running(), 4);
    }
    {
        // Background runs alone keep a quarter of the lanes: 6 of 8.
        InferenceGate gate(8, 1);
        Passes windows;
        hold(gate, windows, 6, 1.0, Kind::Background);
        std::unique_ptr<InferenceGate::Pass> seventh;
        std::thread waiter(
            [&] { seventh = std::make_unique<InferenceGate::Pass>(gate, 1.0, Kind::Background); });
        ASSERT_TRUE(eventually([&] { return gate.waiting() == 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(gate.running(), 6);
        const InferenceGate::Pass ordinary(gate);
        EXPECT_EQ(gate.running(), 7);
        windows.pop_back();
        waiter.join();
        EXPECT_EQ(gate.running(), 7);
    }
}

// A caller with a deadline (the language model's) gives up when no pass
// is free by then, and leaves the queue.
TEST(InferenceGate, ADeadlinePassGivesUpWhenBusy)
{
    InferenceGate gate(1, 1);
    auto held = std::make_unique<InferenceGate::Pass>(gate);
    EXPECT_THROW(InferenceGate::Pass(
                     gate, 0.0, std::chrono::steady_clock::now() + std::chrono::milliseconds(30)),
                 InferenceGate::Busy);
    EXPECT_EQ(gate.waiting(), 0);
    held.reset();
    const InferenceGate::Pass next(gate, 0.0,
                                   std::chrono::steady_clock::now() + std::chrono::minutes(1));
    EXPECT_EQ(gate.running(), 1);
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

// Many long recordings at once (windows of the scoring model and pieces of
// the recognition, all in the background) and short runs among them: every
// one gets through (a waiting window once blocked every window behind it
// for good).
TEST(InferenceGate, ManyLongRecordingsAndShortRunsAllGetThrough)
{
    using Kind = InferenceGate::Kind;
    InferenceGate gate(15, 6, 120.0);
    std::atomic<int> done{0};
    const auto runs = [&](int count, double cost, Kind kind, int ms) {
        for (int i = 0; i < count; ++i) {
            InferenceGate::Pass pass(gate, cost, kind);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
        ++done;
    };
    std::vector<std::thread> threads;
    for (int r = 0; r < 16; ++r) {
        threads.emplace_back(runs, 7, 12.0, Kind::Background, 5);
        threads.emplace_back(runs, 2, 30.0, Kind::Background, 20);
        threads.emplace_back(runs, 1, 3.0, Kind::Ordinary, 2);
    }
    // A stuck gate fails here (and ends the test's process) instead of
    // hanging it.
    ASSERT_TRUE(eventually([&] { return done == 48; }));
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(gate.running(), 0);
    EXPECT_EQ(gate.waiting(), 0);
}
