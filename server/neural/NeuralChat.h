#pragma once

#include "ChatModel.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace koutou::neural {

struct NeuralChatSettings
{
    std::filesystem::path modelsDir; // empty: the hub's cache
    // The 135M model of the family, not its 360M one: on the free-talk
    // bench it took up the learner's answer more often (98 % of 48 against
    // 94 %), passed the checks more often (100 % against 98 %) and wrote a
    // pair in 0.62 s instead of 1.70 s, in 0.3 GiB instead of 0.7. The
    // 360M one is a setting away (llm.local_model).
    std::string model = "HuggingFaceTB/SmolLM2-135M-Instruct";
    // The language model runs on a lane of its own, beside the speech
    // models' gate: one thread (`threadsPerRun` for its operators) that
    // writes up to `batch` replies together, a step of all at once.
    // Three threads: 8 conversations at once took 5.1 s instead of 6.4 s
    // on one (a turn alone the same, 1.28 / 1.25 s).
    int batch = 8;
    int threadsPerRun = 3;
    // A reply that has not begun by then (waiting for a lane) or not ended
    // by then fails, and its caller answers another way.
    int deadlineMs = 6000;
    // Added to the scores of the request's echo words' first tokens in the
    // first turn written (the models' scores run from about -10 to 30).
    float echoFavour = 2.5f;
};

// The chat model of a model folder ("config.json", "model.safetensors",
// "tokenizer.json"), loading on a thread of its own from the start; null
// when the folder is not there. Files that turn out broken are logged
// through `warn` and the model reports itself unusable.
std::shared_ptr<ChatModel> startNeuralChat(const NeuralChatSettings &settings,
                                           std::function<void(const std::string &)> warn,
                                           std::filesystem::path *folder = nullptr);

} // namespace koutou::neural
