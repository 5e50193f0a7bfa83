#pragma once

#include "CtcSpeechScorer.h"
#include "SpeechScorer.h"
#include "WhisperModel.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace koutou::neural {

struct NeuralSpeechSettings
{
    std::filesystem::path modelsDir; // empty: the hub's cache
    std::string scoringModel = "facebook/wav2vec2-base-960h";
    std::string recognitionModel = "openai/whisper-base";
    WhisperContext context = WhisperContext::Recording;
    int threadsPerRun = 0; // 0: InferenceGate's defaults
    int lanes = 0;
};

// The neural speech engines: a letter model for scoring and a recogniser.
// Either is empty when its model's files are not there; both load on
// threads of their own from the start, and a request meanwhile waits for
// its model. A model whose files turn out broken is logged through `warn`
// and its engine answers through the fallback (the recogniser) or reports
// itself unusable (the letter model).
struct NeuralSpeech
{
    std::shared_ptr<LetterPosteriorModel> letters;
    std::shared_ptr<SpeechRecognizer> recognizer;
    std::filesystem::path scoringFolder;
    std::filesystem::path recognitionFolder;
};

NeuralSpeech startNeuralSpeech(const NeuralSpeechSettings &settings,
                               std::shared_ptr<SpeechRecognizer> fallbackRecognizer,
                               std::function<void(const std::string &)> warn);

} // namespace koutou::neural
