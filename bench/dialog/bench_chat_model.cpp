// The language model of free talk on its own, in process: where a reply's
// time goes. A free-talk prompt read into the cache (the fixed turns once,
// then a learner's answer), single decoding steps, and steps of 8
// sequences at once, each the median of several runs; then the time of
// writing 1 and 8 whole pairs through the model's lane.
//   bench_chat_model [--model HUB_NAME] [--runs N] [--threads N]
#include "BfloatKernels.h"
#include "BpeTokenizer.h"
#include "FreeTalkPrompt.h"
#include "LlamaModel.h"
#include "ModelFolder.h"
#include "NeuralChat.h"
#include "PartTeam.h"

#include <ATen/Parallel.h>
#include <torch/torch.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace koutou::neural;

namespace {

// Measured on the steady clock, which does not jump when the system time is set.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Needs at least one run, since an empty list has no middle to read; the callers clamp their
// counts to 1 or more. An even count gives the upper of the two middle times: 4 runs pick index 2,
// 15 runs pick index 7.
template<typename Work> double medianMs(int runs, Work work)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        work();
        times.push_back(msSince(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Writes the turns from "from" up to but not including "to", stopping early at the end of the
// list. Each turn gets its start and end markers, so two neighbouring ranges joined give the same
// text as one range over both.
std::string chatText(const std::vector<koutou::ChatTurn> &turns, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to && i < turns.size(); ++i) {
        text += "<|im_start|>" + turns[i].role + "\n" + turns[i].text + "<|im_end|>\n";
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    std::string name = NeuralChatSettings{}.model;
    int runs = 15;
    int threads = NeuralChatSettings{}.threadsPerRun;
    // Options come in pairs of name and value. A last option without a value is ignored, and an
    // unknown one is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--model") {
            name = argv[i + 1];
        } else if (option == "--runs") {
            runs = std::max(1, std::stoi(argv[i + 1]));
        } else if (option == "--threads") {
            threads = std::max(1, std::stoi(argv[i + 1]));
        }
    }
    const auto folder = findModelFolder(name, {});
    if (!folder) {
        std::fprintf(stderr, "%s is not installed (scripts/install-deps)\n", name.c_str());
        return 1;
    }
    // As the model's lane runs: operators on this thread, products split
    // among a team.
    at::set_num_threads(1);
    PartTeam team(threads);
    // Turns off autograd's tracking for this thread until main returns; the guard is thread-local,
    // so other threads do not get it from here.
    c10::InferenceMode inference;
    // The load time printed below covers both the model and the tokenizer.
    const auto loadStart = Clock::now();
    const LlamaModel model(*folder);
    const BpeTokenizer tokenizer(*folder / "tokenizer.json");
    std::printf("%s: loaded in %.0f ms, %d threads, %s kernels\n", name.c_str(), msSince(loadStart),
                threads, kernels::nameOf(kernels::Path::Best));

    const auto turns = koutou::FreeTalkPrompt::next(
        {"Teacher:What did you do last weekend?"},
        "I went to the park with my little brother and we played football.", "A1");
    // The prompt is encoded in two parts, so that the fixed turns end on a token boundary and can
    // be read into a cache without the rest.
    const std::vector<int> fixed =
        tokenizer.encode(chatText(turns, 0, koutou::FreeTalkPrompt::fixedTurns));
    // The assistant's turn is opened but not closed, which leaves the model to write the reply
    // from there.
    const std::vector<int> rest =
        tokenizer.encode(chatText(turns, koutou::FreeTalkPrompt::fixedTurns, turns.size()) +
                         "<|im_start|>assistant\n");
    std::printf("prompt: %zu fixed tokens, %zu of the conversation\n", fixed.size(), rest.size());

    LlamaKvCache fixedCache;
    model.forward(fixed, fixedCache, false, &team); // the first run sets up the kernels
    std::printf("\n%-44s %10s\n", "stage", "median ms");
    // The longest read gets a third of the runs, 5 of the default 15, but at least one. Each run
    // starts with an empty cache, so nothing is reused.
    std::printf("%-44s %10.2f\n", "fixed turns read", medianMs(std::max(1, runs / 3), [&] {
                    LlamaKvCache cache;
                    model.forward(fixed, cache, false, &team);
                }));
    std::printf("%-44s %10.2f\n", "the conversation's turns read after them", medianMs(runs, [&] {
                    // forward() extends the cache it is given, so each run takes a fresh copy and
                    // reads at the same position. The copy is part of the measured time.
                    LlamaKvCache cache = fixedCache;
                    model.forward(rest, cache, false, &team);
                }));
    // The state after the whole prompt, from which the single steps below start.
    LlamaKvCache begun = fixedCache;
    model.forward(rest, begun, false, &team);
    std::printf("%-44s %10.2f\n", "one step, one sequence (forward)", medianMs(runs, [&] {
                    LlamaKvCache cache = begun;
                    model.forward({42}, cache, false, &team);
                }));
    // The batch of 1 goes through step() and can be compared with the forward() figure above; the
    // batch of 8 shows what sharing a step gains.
    for (const int batch : {1, 8}) {
        std::vector<LlamaKvCache> caches(static_cast<std::size_t>(batch), begun);
        std::vector<LlamaKvCache *> pointers;
        for (auto &cache : caches) {
            // These point into caches, so that vector must not grow or shrink from here on.
            pointers.push_back(&cache);
        }
        const std::vector<int> tokens(static_cast<std::size_t>(batch), 42);
        const double ms = medianMs(runs, [&] {
            // Assigning in place resets the sequences to the end of the prompt and keeps the
            // pointers valid. The resets are timed too, and there are eight of them in the larger
            // batch.
            for (auto &cache : caches) {
                cache = begun;
            }
            model.step(tokens, pointers, &team);
        });
        std::printf("%-44s %10.2f\n",
                    ("one step of " + std::to_string(batch) + " sequences at once").c_str(), ms);
    }

    NeuralChatSettings settings;
    settings.model = name;
    settings.threadsPerRun = threads;
    const auto chat = startNeuralChat(
        settings, [](const std::string &why) { std::fprintf(stderr, "%s\n", why.c_str()); });
    // The results above are already printed when the chat cannot start; only the exit code tells
    // of it.
    if (!chat || !chat->usable()) {
        return 1;
    }
    koutou::ChatRequest request;
    request.turns = turns;
    request.fixedTurns = koutou::FreeTalkPrompt::fixedTurns;
    request.roles = {"assistant", "user"};
    request.maxTokens = 48;
    chat->continueChat(request); // the fixed turns read once
    for (const int together : {1, 8}) {
        std::vector<double> slowest;
        std::size_t words = 0;
        for (int r = 0; r < std::max(1, runs / 3); ++r) {
            const auto start = Clock::now();
            std::vector<std::future<std::size_t>> replies;
            for (int c = 0; c < together; ++c) {
                // The async policy gives each request its own thread, so that they overlap; a
                // deferred one would not run until get(). The captured references stay valid
                // because the futures are waited for within the same round.
                replies.push_back(std::async(std::launch::async, [&] {
                    const auto written = chat->continueChat(request);
                    std::size_t length = 0;
                    for (const auto &line : written.value) {
                        length += line.size();
                    }
                    // A failed reply adds nothing to the character count, so a low total can point
                    // to failures.
                    return written.ok ? length : 0;
                }));
            }
            for (auto &reply : replies) {
                words += reply.get();
            }
            // Taken after the last get(), so it is the time until the slowest reply of the round
            // was done.
            slowest.push_back(msSince(start));
        }
        std::sort(slowest.begin(), slowest.end());
        // The time is the median over the rounds, but the character count is the sum of them: with
        // the default 15 runs, 5 rounds of 8 make 40 replies.
        std::printf("%-44s %10.2f  (%zu characters written)\n",
                    (std::to_string(together) + " pairs written together, slowest").c_str(),
                    slowest[slowest.size() / 2], words);
    }
    return 0;
}
