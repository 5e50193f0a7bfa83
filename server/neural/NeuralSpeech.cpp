#include "NeuralSpeech.h"

#include "InferenceGate.h"
#include "ModelFolder.h"
#include "Wav2Vec2Model.h"

#include <ATen/Parallel.h>
#include <c10/util/Exception.h>

#include <cmath>
#include <future>

namespace koutou::neural {

namespace {

// A model loading on a thread of its own; get() waits for it and is null
// when it could not be loaded.
template<class Model> class BackgroundModel
{
public:
    BackgroundModel(std::function<std::shared_ptr<Model>()> load, std::string name,
                    std::function<void(const std::string &)> warn)
    {
        m_model = std::async(std::launch::async, [load = std::move(load), name = std::move(name),
                                                  warn = std::move(warn)]() {
                      try {
                          // One thread for the operators of loading and
                          // warming up too (see InferenceGate).
                          at::set_num_threads(1);
                          return load();
                      } catch (const std::exception &failure) {
                          if (warn) {
                              warn(name + " cannot be loaded: " + failure.what());
                          }
                      }
                      return std::shared_ptr<Model>();
                  }).share();
    }
    Model *get() const { return m_model.get().get(); }

private:
    std::shared_future<std::shared_ptr<Model>> m_model;
};

// A second of a soft tone to run a model once on at start.
std::vector<std::int16_t> warmUpSound()
{
    std::vector<std::int16_t> pcm(16000);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(1000.0 * std::sin(2.0 * M_PI * 220.0 * i / 16000.0));
    }
    return pcm;
}

class Wav2Vec2LetterModel : public LetterPosteriorModel
{
public:
    Wav2Vec2LetterModel(const std::filesystem::path &folder, std::shared_ptr<InferenceGate> gate,
                        std::function<void(const std::string &)> warn)
        : m_gate(std::move(gate)), m_model(
                                       [folder] {
                                           auto model = std::make_shared<Wav2Vec2Model>(folder);
                                           // The first run of a model sets up its kernels and
                                           // memory: done here, not on the first learner's wait.
                                           model->posteriors(warmUpSound());
                                           return model;
                                       },
                                       "the speech scoring model", std::move(warn))
    {
    }

    bool usable() override { return m_model.get() != nullptr; }

    EngineResult<CtcPosteriors> posteriors(const std::vector<std::int16_t> &pcm16kMono) override
    {
        const Wav2Vec2Model *model = m_model.get();
        if (!model) {
            return EngineResult<CtcPosteriors>::failure(
                "the speech scoring model cannot be loaded");
        }
        try {
            InferenceGate::Pass pass(*m_gate);
            return EngineResult<CtcPosteriors>::success(
                model->posteriors(pcm16kMono, pass.threads()));
        } catch (const std::exception &failure) {
            return EngineResult<CtcPosteriors>::failure(std::string("speech scoring failed: ") +
                                                        failure.what());
        }
    }

    CtcVocabulary vocabulary() const override
    {
        const Wav2Vec2Model *model = m_model.get();
        return model ? model->vocabulary() : CtcVocabulary{};
    }

    double framesPerSecond() const override { return Wav2Vec2Model::kFramesPerSecond; }

private:
    std::shared_ptr<InferenceGate> m_gate;
    BackgroundModel<Wav2Vec2Model> m_model;
};

// The recognition model, loading in the background; shared by the
// transcribers that decode with it in different ways.
std::shared_ptr<BackgroundModel<WhisperModel>>
loadWhisper(const std::filesystem::path &folder, WhisperContext context,
            std::function<void(const std::string &)> warn)
{
    return std::make_shared<BackgroundModel<WhisperModel>>(
        [folder, context] {
            auto model = std::make_shared<WhisperModel>(folder, context);
            model->transcribe(warmUpSound());
            return model;
        },
        "the speech recognition model", std::move(warn));
}

class WhisperTranscriber : public SpeechTranscriber
{
public:
    WhisperTranscriber(std::shared_ptr<BackgroundModel<WhisperModel>> model, int beam,
                       std::shared_ptr<InferenceGate> gate)
        : m_gate(std::move(gate)), m_beam(beam), m_model(std::move(model))
    {
    }

    bool usable() override { return m_model->get() != nullptr; }

    EngineResult<std::string> transcribe(const std::vector<std::int16_t> &pcm16kMono) override
    {
        using Result = EngineResult<std::string>;
        const WhisperModel *model = m_model->get();
        if (!model) {
            return Result::failure("the speech recognition model cannot be loaded");
        }
        try {
            InferenceGate::Pass pass(*m_gate);
            // The window holds 30 s: a longer recording is read in pieces.
            std::string text;
            for (std::size_t start = 0; start < pcm16kMono.size();
                 start += WhisperModel::kWindowSamples) {
                const std::size_t end =
                    std::min(pcm16kMono.size(), start + WhisperModel::kWindowSamples);
                const std::string piece = model->transcribe(
                    std::vector<std::int16_t>(pcm16kMono.begin() + static_cast<long>(start),
                                              pcm16kMono.begin() + static_cast<long>(end)),
                    pass.threads(), m_beam);
                if (!piece.empty()) {
                    text += (text.empty() ? "" : " ") + piece;
                }
            }
            return Result::success(std::move(text));
        } catch (const std::exception &failure) {
            return Result::failure(std::string("speech recognition failed: ") + failure.what());
        }
    }

private:
    std::shared_ptr<InferenceGate> m_gate;
    int m_beam = 1;
    std::shared_ptr<BackgroundModel<WhisperModel>> m_model;
};

} // namespace

NeuralSpeech startNeuralSpeech(const NeuralSpeechSettings &settings,
                               std::function<void(const std::string &)> warn)
{
    NeuralSpeech speech;
    const auto scoring = findModelFolder(settings.scoringModel, settings.modelsDir);
    const auto recognition = findModelFolder(settings.recognitionModel, settings.modelsDir);
    if (!scoring && !recognition) {
        return speech;
    }
    const int threads =
        settings.threadsPerRun > 0 ? settings.threadsPerRun : InferenceGate::defaultThreads();
    const int lanes = settings.lanes > 0 ? settings.lanes : InferenceGate::defaultLanes(threads);
    auto gate = std::make_shared<InferenceGate>(lanes, threads);
    if (scoring) {
        speech.scoringFolder = *scoring;
        speech.letters = std::make_shared<Wav2Vec2LetterModel>(*scoring, gate, warn);
    }
    if (recognition) {
        speech.recognitionFolder = *recognition;
        const auto model = loadWhisper(*recognition, settings.context, warn);
        speech.transcriber =
            std::make_shared<WhisperTranscriber>(model, std::max(1, settings.beam), gate);
        speech.quickTranscriber = std::make_shared<WhisperTranscriber>(model, 1, gate);
    }
    return speech;
}

} // namespace koutou::neural
