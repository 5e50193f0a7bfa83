#pragma once

#include "NeuralModels.h"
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
    int beam = 4;          // hypotheses the recognition follows (1: greedy)
    int threadsPerRun = 0; // 0: InferenceGate's defaults
    int lanes = 0;
    // The sound the runs at once may hold, in seconds (their memory grows
    // with it); a run alone always goes. 0: no bound but the lanes.
    double soundBudgetSeconds = kDefaultSoundBudgetSeconds;
    static constexpr double kDefaultSoundBudgetSeconds = 120.0;
};

// Evaluations read recordings longer than this in windows.
constexpr std::size_t kScoringWindowSamples = 10 * 16000;

// The neural speech models: a letter model for scoring and a transcriber
// (with a greedy one on the same model for the text beside a score, which
// only shows what was heard and must not hold the score up).
// Either is empty when its model's files are not there; both load on
// threads of their own from the start, and a request meanwhile waits for
// its model. A model whose files turn out broken is logged through `warn`
// and reports itself unusable.
struct NeuralSpeech
{
    std::shared_ptr<LetterPosteriorModel> letters;
    std::shared_ptr<SpeechTranscriber> transcriber;      // beam search (`beam`)
    std::shared_ptr<SpeechTranscriber> quickTranscriber; // the same model, greedy
    std::filesystem::path scoringFolder;
    std::filesystem::path recognitionFolder;
};

NeuralSpeech startNeuralSpeech(const NeuralSpeechSettings &settings,
                               std::function<void(const std::string &)> warn);

} // namespace koutou::neural
