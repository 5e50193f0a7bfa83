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
    std::string model = "HuggingFaceTB/SmolLM2-360M-Instruct";
    // The language model runs on a lane of its own, beside the speech
    // models' gate: one thread (`threadsPerRun` for its operators) that
    // writes up to `batch` replies together, a step of all at once.
    int batch = 8;
    int threadsPerRun = 1;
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
