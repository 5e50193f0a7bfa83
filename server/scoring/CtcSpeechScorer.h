#pragma once

#include "CtcPronunciationScoring.h"
#include "NeuralModels.h"
#include "SpeechScorer.h"

#include <memory>

namespace koutou {

// Pronunciation evaluation on a letter CTC model: the reference is
// force-aligned letter by letter to the model's posteriors (see
// scoreCtcReading); the recogniser says what was heard, in parallel, and a
// word it heard as a near word whose worst sound was not clearly right
// scores poor. A
// recording without speech scores 0 without decoding. When the model
// cannot be used (its files missing or broken), the fallback scorer
// answers, if there is one.
class CtcSpeechScorer : public SpeechScorer
{
public:
    static constexpr std::size_t kMaxReferenceWords = 200;

    CtcSpeechScorer(std::shared_ptr<LetterPosteriorModel> model,
                    std::shared_ptr<SpeechRecognizer> recognizer,
                    std::shared_ptr<SpeechScorer> fallback);

    EngineResult<Evaluation> evaluate(const std::vector<std::int16_t> &pcm16kMono,
                                      const std::string &reference) override;

    // The evaluation with the per-letter detail behind it.
    struct Detailed
    {
        Evaluation evaluation;
        std::vector<WordReading> words; // one per spoken reference word
    };
    EngineResult<Detailed> evaluateInDetail(const std::vector<std::int16_t> &pcm16kMono,
                                            const std::string &reference);

private:
    std::shared_ptr<LetterPosteriorModel> m_model;
    std::shared_ptr<SpeechRecognizer> m_recognizer;
    std::shared_ptr<SpeechScorer> m_fallback;
};

} // namespace koutou
