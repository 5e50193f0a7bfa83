// The language model's parts: its tokenizer against the reference ids of
// fixed strings, its layers against plain tensor formulas on small shapes,
// its key/value cache against whole-sequence runs, and its decoding guards.
#include "BfloatKernels.h"
#include "BpeTokenizer.h"
#include "LlamaModel.h"
#include "ModelFolder.h"
#include "NeuralChat.h"
#include "PartTeam.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <complex>
#include <fstream>
#include <map>
#include <set>

using namespace koutou::neural;

namespace {

// The family's models share one tokenizer: the default model's is read.
const std::string kModel = NeuralChatSettings().model;

// The ids the reference tokenizer gives for fixed strings (made once with
// the models' own tokenizer library and kept beside this test).
nlohmann::json referenceIds()
{
    std::ifstream in(std::string(KOUTOU_TEST_DATA_DIR) + "/smollm2_tokens.json");
    return nlohmann::json::parse(in);
}

TEST(BpeTokenizer, EncodesFixedStringsAsTheReference)
{
    const auto folder = findModelFolder(kModel);
    if (!folder) {
        GTEST_SKIP() << kModel << " is not in the hub's cache (scripts/install-deps fetches it)";
    }
    const BpeTokenizer tokenizer(*folder / "tokenizer.json");
    const nlohmann::json cases = referenceIds();
    ASSERT_GE(cases.size(), 10u);
    for (const auto &c : cases) {
        const std::string text = c["text"];
        const std::vector<int> expected = c["ids"];
        EXPECT_EQ(tokenizer.encode(text), expected) << text;
        // Special tokens are dropped when decoding, kept when asked.
        EXPECT_EQ(tokenizer.decode(expected, true), text);
    }
    EXPECT_EQ(tokenizer.tokenId("<|im_end|>"), 2);
    EXPECT_TRUE(tokenizer.isSpecial(2));
    EXPECT_EQ(tokenizer.decode({1, 19556, 2}), "Hello");
}

TEST(BpeTokenizer, RefusesWhatIsNoBpeTokenizer)
{
    EXPECT_THROW(BpeTokenizer::fromJson("{}"), std::runtime_error);
    EXPECT_THROW(BpeTokenizer::fromJson("not json"), std::runtime_error);
    EXPECT_THROW(BpeTokenizer::fromJson(R"({"model": {"type": "WordPiece", "vocab": {}}})"),
                 std::runtime_error);
}

// A tiny tokenizer: the merges apply by rank, not by position (" ab" is
// Ġ a b: "a b" ranks before "Ġ a", so it ends as Ġ + ab).
TEST(BpeTokenizer, MergesByRank)
{
    const BpeTokenizer tokenizer = BpeTokenizer::fromJson(R"({
      "added_tokens": [{"id": 9, "content": "<|end|>"}],
      "model": {"type": "BPE",
        "vocab": {"a": 0, "b": 1, "c": 2, "ab": 3, "bc": 4, "abc": 5, "Ġ": 6, "Ġa": 7},
        "merges": ["b c", "a b", "a bc", "Ġ a"]}})");
    EXPECT_EQ(tokenizer.encode("abc"), (std::vector<int>{5}));
    EXPECT_EQ(tokenizer.encode("ab"), (std::vector<int>{3}));
    EXPECT_EQ(tokenizer.encode("abc ab<|end|>"), (std::vector<int>{5, 6, 3, 9}));
    EXPECT_EQ(tokenizer.encode(" a"), (std::vector<int>{7}));
    EXPECT_EQ(tokenizer.decode({5, 6, 3, 9}), "abc ab");
}

// The formulas as written, one element or one head at a time.
torch::Tensor plainRms(const torch::Tensor &x, const torch::Tensor &w, double eps)
{
    torch::Tensor out = torch::empty_like(x);
    for (std::int64_t r = 0; r < x.size(0); ++r) {
        const double meanSquare = (x[r] * x[r]).sum().item<double>() / double(x.size(1));
        out[r] = x[r] / std::sqrt(meanSquare + eps) * w;
    }
    return out;
}

TEST(LlamaLayers, RmsNormIsTheFormula)
{
    const torch::Tensor x = torch::randn({5, 12});
    const torch::Tensor w = torch::randn({12});
    EXPECT_TRUE(torch::allclose(llama::rmsNorm(x, w, 1e-5), plainRms(x, w, 1e-5), 1e-5, 1e-5));
}

// Each pair (x[i], x[i + d/2]) turned by position · theta^(-2i/d), as a
// complex product.
TEST(LlamaLayers, RotaryTurnsEachPairByItsPosition)
{
    const int heads = 3, rows = 4, d = 8;
    const torch::Tensor x = torch::randn({heads, rows, d}, torch::kFloat64);
    const std::int64_t first = 7;
    const double theta = 100000.0;
    const torch::Tensor got = llama::rotary(x, first, theta);
    for (int h = 0; h < heads; ++h) {
        for (int t = 0; t < rows; ++t) {
            for (int i = 0; i < d / 2; ++i) {
                const double angle = double(first + t) * std::pow(theta, -2.0 * i / d);
                const std::complex<double> turned =
                    std::complex<double>(x[h][t][i].item<double>(),
                                         x[h][t][i + d / 2].item<double>()) *
                    std::polar(1.0, angle);
                EXPECT_NEAR(got[h][t][i].item<double>(), turned.real(), 1e-9);
                EXPECT_NEAR(got[h][t][i + d / 2].item<double>(), turned.imag(), 1e-9);
            }
        }
    }
    // Scores of a turned query and key depend only on their distance.
    const torch::Tensor q = torch::randn({1, 1, d}, torch::kFloat64);
    const torch::Tensor k = torch::randn({1, 1, d}, torch::kFloat64);
    const auto score = [&](int m, int n) {
        return (llama::rotary(q, m, theta) * llama::rotary(k, n, theta)).sum().item<double>();
    };
    EXPECT_NEAR(score(3, 1), score(12, 10), 1e-9);
}

// Every query head against its shared key/value head (heads / kvHeads
// consecutive heads share one), softmax over the keys it may see.
TEST(LlamaLayers, GroupedQueryAttentionIsPlainAttentionWithSharedHeads)
{
    const int heads = 6, kvHeads = 2, d = 4;
    for (const int past : {0, 3}) {
        for (const int rows : {1, 5}) {
            const torch::Tensor q = torch::randn({heads, rows, d});
            const torch::Tensor k = torch::randn({kvHeads, past + rows, d});
            const torch::Tensor v = torch::randn({kvHeads, past + rows, d});
            const torch::Tensor got = llama::groupedQueryAttention(q, k, v);
            ASSERT_EQ(got.sizes(), (std::vector<std::int64_t>{rows, heads * d}));
            for (int h = 0; h < heads; ++h) {
                const int kv = h / (heads / kvHeads);
                for (int t = 0; t < rows; ++t) {
                    const torch::Tensor seen = k[kv].narrow(0, 0, past + t + 1);
                    const torch::Tensor weights =
                        torch::softmax(torch::mv(seen, q[h][t]) / std::sqrt(double(d)), 0);
                    const torch::Tensor expected =
                        torch::mv(v[kv].narrow(0, 0, past + t + 1).t(), weights);
                    EXPECT_TRUE(torch::allclose(got[t].narrow(0, h * d, d), expected, 1e-5, 1e-5))
                        << "head " << h << " row " << t << " past " << past;
                }
            }
        }
    }
}

TEST(LlamaLayers, SwiGluIsGatedFeedForward)
{
    const torch::Tensor x = torch::randn({3, 8});
    const torch::Tensor gate = torch::randn({16, 8});
    const torch::Tensor up = torch::randn({16, 8});
    const torch::Tensor down = torch::randn({8, 16});
    const torch::Tensor expected = torch::linear(
        torch::linear(x, gate) * torch::sigmoid(torch::linear(x, gate)) * torch::linear(x, up),
        down);
    EXPECT_TRUE(
        torch::allclose(llama::swiGlu(x, torch::cat({gate, up}, 0), down), expected, 1e-4, 1e-4));
}

// A small decoder with random weights (kept in `kept` by their names).
LlamaModel tinyModel(std::map<std::string, torch::Tensor> *kept = nullptr)
{
    LlamaConfig config;
    config.hidden = 32;
    config.intermediate = 48;
    config.layers = 2;
    config.heads = 4;
    config.kvHeads = 2;
    config.vocab = 40;
    config.ropeTheta = 10000.0;
    std::map<std::string, torch::Tensor> weights;
    torch::manual_seed(7);
    return LlamaModel(config, [&](const std::string &name) {
        const std::int64_t D = 32, d = 8;
        std::vector<std::int64_t> shape;
        if (name.find("norm") != std::string::npos) {
            const torch::Tensor w = torch::ones({D}) + 0.1 * torch::randn({D});
            if (kept) {
                (*kept)[name] = w;
            }
            return w;
        }
        if (name == "model.embed_tokens.weight") {
            shape = {40, D};
        } else if (name.find("q_proj") != std::string::npos) {
            shape = {4 * d, D};
        } else if (name.find("k_proj") != std::string::npos ||
                   name.find("v_proj") != std::string::npos) {
            shape = {2 * d, D};
        } else if (name.find("o_proj") != std::string::npos) {
            shape = {D, 4 * d};
        } else if (name.find("down_proj") != std::string::npos) {
            shape = {D, 48};
        } else {
            shape = {48, D};
        }
        const torch::Tensor w = torch::randn(shape) * 0.5;
        if (kept) {
            (*kept)[name] = w;
        }
        return w;
    });
}

// The decoder run by its layers' formulas in plain tensor operations (the
// weights as the model keeps them, in bfloat16): the model's own loops give
// the same scores, alone, split among a team, and in a batched step.
TEST(LlamaModel, RunsAsItsLayersDo)
{
    std::map<std::string, torch::Tensor> w;
    const LlamaModel model = tinyModel(&w);
    const auto kept = [&](const std::string &name) {
        return w.at(name).to(torch::kBFloat16).to(torch::kFloat32);
    };
    // The products' inputs as the kernels take them.
    const auto input = [](const torch::Tensor &x) {
        return kernels::roundsInputs(kernels::Path::Best)
                   ? x.to(torch::kBFloat16).to(torch::kFloat32)
                   : x;
    };
    const std::vector<int> tokens{3, 17, 5, 5, 30, 2, 11, 39, 0};
    const LlamaConfig &c = model.config();
    const std::int64_t d = c.headSize();
    const std::int64_t rows = static_cast<std::int64_t>(tokens.size());
    torch::Tensor x =
        kept("model.embed_tokens.weight")
            .index_select(0,
                          torch::tensor(std::vector<std::int64_t>(tokens.begin(), tokens.end())));
    for (int l = 0; l < c.layers; ++l) {
        const std::string p = "model.layers." + std::to_string(l) + ".";
        const torch::Tensor h = llama::rmsNorm(x, w.at(p + "input_layernorm.weight"), c.rmsEps);
        const auto heads = [&](const char *name, std::int64_t count) {
            return torch::linear(input(h), kept(p + "self_attn." + name + ".weight"))
                .reshape({rows, count, d})
                .transpose(0, 1);
        };
        const torch::Tensor q = llama::rotary(heads("q_proj", c.heads), 0, c.ropeTheta);
        const torch::Tensor k = llama::rotary(heads("k_proj", c.kvHeads), 0, c.ropeTheta);
        const torch::Tensor v = heads("v_proj", c.kvHeads);
        x = x + torch::linear(input(llama::groupedQueryAttention(q, k, v)),
                              kept(p + "self_attn.o_proj.weight"));
        const torch::Tensor both = torch::linear(
            input(llama::rmsNorm(x, w.at(p + "post_attention_layernorm.weight"), c.rmsEps)),
            torch::cat({kept(p + "mlp.gate_proj.weight"), kept(p + "mlp.up_proj.weight")}));
        const std::int64_t inner = c.intermediate;
        x = x + torch::linear(
                    input(torch::silu(both.narrow(1, 0, inner)) * both.narrow(1, inner, inner)),
                    kept(p + "mlp.down_proj.weight"));
    }
    const torch::Tensor expected = torch::linear(
        llama::rmsNorm(x, w.at("model.norm.weight"), c.rmsEps), kept("model.embed_tokens.weight"));
    // An input a hair off its reference may round to the next bfloat16:
    // then the products agree to bfloat16's precision only.
    const double tolerance = kernels::roundsInputs(kernels::Path::Best) ? 2e-2 : 1e-3;
    PartTeam team(3);
    for (PartTeam *split : {static_cast<PartTeam *>(nullptr), &team}) {
        LlamaKvCache cache;
        const torch::Tensor got = model.forward(tokens, cache, true, split);
        EXPECT_TRUE(torch::allclose(got, expected, tolerance, tolerance))
            << (got - expected).abs().max().item<float>() << " of "
            << expected.abs().max().item<float>();
        // The last token as a step after the others, beside another sequence.
        LlamaKvCache shorter;
        model.forward(std::vector<int>(tokens.begin(), tokens.end() - 1), shorter, false, split);
        LlamaKvCache other;
        model.forward({1, 2}, other, false, split);
        const torch::Tensor both = model.step({tokens.back(), 7}, {&shorter, &other}, split);
        EXPECT_TRUE(torch::allclose(both[0], expected[rows - 1], tolerance, tolerance));
    }
}

// A copied cache holds its own positions: what is run after the copy does
// not reach the original.
TEST(LlamaModel, ACopiedCacheIsItsOwn)
{
    const LlamaModel model = tinyModel();
    LlamaKvCache original;
    model.forward({3, 17, 5}, original);
    const LlamaKvCache before = original;
    LlamaKvCache copy = original;
    model.step({9}, {&copy});
    model.forward({1, 2, 3, 4, 5, 6, 7, 8}, copy);
    EXPECT_EQ(original.length, 3);
    EXPECT_TRUE(torch::equal(original.keysOf(0), before.keysOf(0)));
    EXPECT_TRUE(torch::equal(original.valuesOf(1), before.valuesOf(1)));
    LlamaKvCache fromOriginal = original;
    LlamaKvCache fromBefore = before;
    EXPECT_TRUE(torch::equal(model.step({12}, {&fromOriginal}), model.step({12}, {&fromBefore})));
}

// Token by token through the cache gives the scores of one whole run.
TEST(LlamaModel, CachedStepsMatchTheWholeSequence)
{
    const LlamaModel model = tinyModel();
    const std::vector<int> tokens{3, 17, 5, 5, 30, 2, 11};
    LlamaKvCache whole;
    const torch::Tensor all = model.forward(tokens, whole, true);
    ASSERT_EQ(all.sizes(), (std::vector<std::int64_t>{7, 40}));
    LlamaKvCache stepwise;
    const torch::Tensor firstThree = model.forward({3, 17, 5}, stepwise, true);
    EXPECT_TRUE(torch::allclose(firstThree, all.narrow(0, 0, 3), 1e-2, 1e-2));
    for (std::size_t i = 3; i < tokens.size(); ++i) {
        const torch::Tensor step = model.forward({tokens[i]}, stepwise);
        EXPECT_TRUE(torch::allclose(step, all[static_cast<long>(i)], 1e-2, 1e-2)) << i;
    }
    EXPECT_EQ(stepwise.length, 7);
    EXPECT_THROW(model.forward({40}, stepwise), std::invalid_argument);
}

// A step of several sequences at once gives each the scores of its own run.
TEST(LlamaModel, ABatchedStepMatchesEachSequenceAlone)
{
    const LlamaModel model = tinyModel();
    LlamaKvCache a;
    LlamaKvCache b;
    model.forward({3, 17, 5}, a);
    model.forward({9, 1, 22, 30, 4}, b);
    LlamaKvCache aAlone = a;
    LlamaKvCache bAlone = b;
    const torch::Tensor both = model.step({8, 12}, {&a, &b});
    ASSERT_EQ(both.sizes(), (std::vector<std::int64_t>{2, 40}));
    EXPECT_TRUE(torch::allclose(both[0], model.forward({8}, aAlone), 1e-2, 1e-2));
    EXPECT_TRUE(torch::allclose(both[1], model.forward({12}, bAlone), 1e-2, 1e-2));
    EXPECT_EQ(a.length, 4);
    EXPECT_EQ(b.length, 6);
    LlamaKvCache empty;
    EXPECT_THROW(model.step({1}, {&empty}), std::invalid_argument);
    // One cache twice in a step would write one position twice.
    EXPECT_THROW(model.step({1, 2}, {&a, &a}), std::invalid_argument);
}

TEST(LlamaModel, DecodingKeepsItsGuards)
{
    const LlamaModel model = tinyModel();
    GenerationSettings settings;
    settings.maxTokens = 30;
    settings.noRepeatNgram = 3;
    settings.repetitionPenalty = 1.0;
    LlamaKvCache cache;
    const Generation free = model.generate({1, 2, 3}, cache, settings);
    ASSERT_EQ(free.tokens.size(), 30u);
    EXPECT_FALSE(free.finished);
    std::set<std::vector<int>> trigrams;
    for (std::size_t i = 0; i + 3 <= free.tokens.size(); ++i) {
        const std::vector<int> gram(free.tokens.begin() + long(i),
                                    free.tokens.begin() + long(i) + 3);
        EXPECT_TRUE(trigrams.insert(gram).second) << "a run of three repeated at " << i;
    }
    // A stop token ends the reply and is not part of it.
    settings.stopTokens = {free.tokens[4]};
    LlamaKvCache again;
    const Generation stopped = model.generate({1, 2, 3}, again, settings);
    EXPECT_TRUE(stopped.finished);
    EXPECT_EQ(stopped.tokens, std::vector<int>(free.tokens.begin(),
                                               free.tokens.begin() + long(stopped.tokens.size())));
    EXPECT_LE(stopped.tokens.size(), 4u);
    // Past the deadline nothing more is written.
    settings.deadline = std::chrono::steady_clock::now();
    LlamaKvCache late;
    const Generation none = model.generate({1, 2, 3}, late, settings);
    EXPECT_TRUE(none.tokens.empty());
    EXPECT_FALSE(none.finished);
}

TEST(LlamaConfig, RefusesSizesThatDoNotFit)
{
    LlamaConfig config;
    config.hidden = 30;
    config.intermediate = 10;
    config.layers = 1;
    config.heads = 4; // 30 is not a multiple of 4
    config.kvHeads = 2;
    config.vocab = 10;
    EXPECT_THROW(config.check(), std::runtime_error);
    config.hidden = 32;
    config.kvHeads = 3; // 4 query heads cannot share 3
    EXPECT_THROW(config.check(), std::runtime_error);
    config.kvHeads = 2;
    EXPECT_NO_THROW(config.check());
}

} // namespace
