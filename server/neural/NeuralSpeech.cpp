/*
 * Finds the folders of the speech models, starts loading each one found in the background, and
 * wraps them as a letter scorer and two transcribers. A request first fetches its model, waiting
 * while it loads, then takes a pass from the one gate the wrappers share, and runs the model with
 * the thread count the pass gives. Long recordings are cut into windows or pieces that each take a
 * pass of their own, and the results are joined in order. A standard exception from a run comes
 * back as a failed result.
 */
#include "NeuralSpeech.h"

#include "BackgroundModel.h"
#include "InferenceGate.h"
#include "ModelFolder.h"
#include "Wav2Vec2Model.h"

#include <ATen/Parallel.h>
#include <c10/util/Exception.h>

#include <cmath>
#include <future>

namespace koutou::neural {

namespace {

// The gate is told a run's size in seconds of 16 kHz sound: 160000 samples count as 10.0.
double secondsOf(std::size_t samples)
{
    return static_cast<double>(samples) / 16000.0;
}

// The runs of a recording longer than this go in the background of the
// gate: a learner's answer or line (a few seconds) never waits for
// minute-long recordings.
constexpr std::size_t kLongRecordingSamples = 20 * 16000;

// Callers pass the whole recording's length, not a piece's. The bound itself is still Ordinary:
// 320000 samples (20 s) are, 320001 are not.
InferenceGate::Kind kindOf(std::size_t samples)
{
    return samples > kLongRecordingSamples ? InferenceGate::Kind::Background
                                           : InferenceGate::Kind::Ordinary;
}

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
                                           // The loader keeps its own copy of the folder, since
                                           // loading may go on after the constructor's reference
                                           // argument is gone.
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
        // The model is fetched before a gate pass is taken, so a request waiting for the load does
        // not occupy a lane that other runs could use.
        const Wav2Vec2Model *model = m_model.get();
        if (!model) {
            return EngineResult<CtcPosteriors>::failure(
                "the speech scoring model cannot be loaded");
        }
        try {
            return EngineResult<CtcPosteriors>::success(windowedPosteriors(*model, pcm16kMono));
        } catch (const std::exception &failure) {
            return EngineResult<CtcPosteriors>::failure(std::string("speech scoring failed: ") +
                                                        failure.what());
        }
    }

    CtcVocabulary vocabulary() const override
    {
        // This waits for the load as well; an empty vocabulary means the model could not be
        // loaded.
        const Wav2Vec2Model *model = m_model.get();
        return model ? model->vocabulary() : CtcVocabulary{};
    }

    double framesPerSecond() const override { return Wav2Vec2Model::kFramesPerSecond; }

private:
    // A long recording is read in windows of kScoringWindowSamples, each
    // with a second of the sound around it, normalised as the whole
    // recording, and each a run of its own
    // (its memory bounded by the window, its turn in the gate shared with
    // the other learners' runs); the frames of each window's middle part
    // are put together.
    CtcPosteriors windowedPosteriors(const Wav2Vec2Model &model,
                                     const std::vector<std::int16_t> &pcm) const
    {
        constexpr std::size_t hop = 320; // samples per frame
        // One second, 16000 samples or 50 frames. It must stay a whole number of hops, as must the
        // window, so that each window's frames fall on the whole recording's frame grid.
        constexpr std::size_t margin = 50 * hop;
        // Up to 11 s, an empty recording included, goes in one run: cutting it would leave at most
        // a second for the second window.
        if (pcm.size() <= kScoringWindowSamples + margin) {
            InferenceGate::Pass pass(*m_gate, secondsOf(pcm.size()));
            return model.posteriors(pcm, pass.threads());
        }
        CtcPosteriors all;
        Wav2Vec2Model::Normalisation whole;
        const InferenceGate::Kind kind = kindOf(pcm.size());
        {
            // Measuring the whole recording is work too, so it takes a pass. The scope gives the
            // pass back before the loop asks for the next one; holding one while waiting for
            // another could block the gate.
            InferenceGate::Pass pass(*m_gate, secondsOf(kScoringWindowSamples), kind);
            whole = model.normalisationOf(pcm);
        }
        for (std::size_t start = 0; start < pcm.size(); start += kScoringWindowSamples) {
            const std::size_t end = std::min(pcm.size(), start + kScoringWindowSamples);
            // A tail shorter than a hop joins this window instead of starting its own: with 320100
            // samples the second window ends at 320000 and takes the last 100 along.
            const bool last =
                end == pcm.size() || pcm.size() - end < hop; // nothing left for another frame
            // The first window has no sound before it, so its margin is empty and nothing is
            // skipped below.
            const std::size_t from = start >= margin ? start - margin : 0;
            const std::size_t to = last ? pcm.size() : std::min(pcm.size(), end + margin);
            CtcPosteriors part;
            {
                InferenceGate::Pass pass(*m_gate, secondsOf(to - from), kind);
                part = model.posteriors(
                    std::vector<std::int16_t>(pcm.begin() + static_cast<long>(from),
                                              pcm.begin() + static_cast<long>(to)),
                    pass.threads(), &whole);
            }
            // Frames of the leading margin belong to the window before. For 25 s (400000 samples)
            // the second window starts at 160000 and reads 144000 to 336000, so it skips 50 frames
            // and keeps up to 500, leaving out the trailing margin.
            const int skip = static_cast<int>((start - from) / hop);
            // The last window keeps what remains after the skip, as no later window would supply
            // those frames.
            const int keep =
                last ? part.frames - skip
                     : std::min(part.frames - skip, static_cast<int>((end - start) / hop));
            all.tokens = part.tokens;
            // A very short last window may give no frames beyond its margin; a count of zero or
            // less must not reach the iterators below.
            if (keep > 0) {
                // The scores lie frame after frame, `tokens` values each, so frame offsets are
                // multiplied by the token count.
                all.logProbs.insert(all.logProbs.end(),
                                    part.logProbs.begin() + static_cast<long>(skip) * part.tokens,
                                    part.logProbs.begin() +
                                        static_cast<long>(skip + keep) * part.tokens);
                all.frames += keep;
            }
            if (last) {
                break;
            }
        }
        return all;
    }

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

// Turns recordings into text with a given beam width. The model is held by shared pointer, so
// transcribers with different beams use one copy of the weights.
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
            // The window holds 30 s: a longer recording is read in pieces,
            // each a run of its own.
            std::string text;
            // The pieces follow each other without overlap. An empty recording skips the loop and
            // succeeds with an empty text.
            for (std::size_t start = 0; start < pcm16kMono.size();
                 start += WhisperModel::kWindowSamples) {
                const std::size_t end =
                    std::min(pcm16kMono.size(), start + WhisperModel::kWindowSamples);
                // The kind follows the whole recording: 65 s is read as 30, 30 and 5 s, and the
                // short last piece is Background as well. The pass ends with each turn of the
                // loop, letting other runs in between pieces.
                InferenceGate::Pass pass(*m_gate, secondsOf(end - start),
                                         kindOf(pcm16kMono.size()));
                const std::string piece = model->transcribe(
                    std::vector<std::int16_t>(pcm16kMono.begin() + static_cast<long>(start),
                                              pcm16kMono.begin() + static_cast<long>(end)),
                    pass.threads(), m_beam);
                if (!piece.empty()) {
                    // Pieces without text are left out, so no doubled or leading space comes from
                    // them.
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
    // No model was found: all members stay empty, and no gate or thread is made.
    if (!scoring && !recognition) {
        return speech;
    }
    const int threads =
        settings.threadsPerRun > 0 ? settings.threadsPerRun : InferenceGate::defaultThreads();
    // The default lane count depends on the threads per run, so these must be settled first.
    const int lanes = settings.lanes > 0 ? settings.lanes : InferenceGate::defaultLanes(threads);
    // One gate for both models, so that lanes and sound budget bound their runs together. A
    // negative budget counts as 0, no bound.
    auto gate = std::make_shared<InferenceGate>(
        lanes, threads, settings.soundBudgetSeconds > 0 ? settings.soundBudgetSeconds : 0.0);
    if (scoring) {
        speech.scoringFolder = *scoring;
        speech.letters = std::make_shared<Wav2Vec2LetterModel>(*scoring, gate, warn);
    }
    if (recognition) {
        speech.recognitionFolder = *recognition;
        const auto model = loadWhisper(*recognition, settings.context, warn);
        speech.transcriber =
            std::make_shared<WhisperTranscriber>(model, std::max(1, settings.beam), gate);
        // Beam 1 on the same loaded model; only the search differs from the transcriber above.
        speech.quickTranscriber = std::make_shared<WhisperTranscriber>(model, 1, gate);
    }
    return speech;
}

} // namespace koutou::neural
