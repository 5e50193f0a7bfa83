#pragma once

#include "CtcPronunciationScoring.h"
#include "NeuralModels.h"
#include "ReferenceText.h"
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
    // The recognition runs beside the model's reading of the sound, which
    // needs no reference; the words heard are then aligned to it.
    EngineResult<Evaluation> evaluateSaid(const std::vector<std::int16_t> &pcm16kMono,
                                          SpeechRecognizer *recognizer,
                                          const std::string &unheardReference) override;

    // The evaluation with the per-letter detail behind it.
    struct Detailed
    {
        Evaluation evaluation;
        std::vector<WordReading> words; // one per spoken reference word
    };
    EngineResult<Detailed> evaluateInDetail(const std::vector<std::int16_t> &pcm16kMono,
                                            const std::string &reference);

private:
    // The reference's checks; an error, or empty with the tokens and words.
    static std::string readReference(const std::string &reference,
                                     std::vector<ReferenceToken> *tokens,
                                     std::vector<std::string> *words);
    // The scores of a reading of those words on the model's posteriors;
    // `heard` (when there is a recogniser) is what it heard; `speech` is the
    // recording the posteriors were read from, whose words are heard alone.
    EngineResult<Detailed> scoreReading(const std::vector<std::int16_t> &speech,
                                        const std::vector<ReferenceToken> &tokens,
                                        const std::vector<std::string> &words,
                                        const CtcPosteriors &posteriors,
                                        EngineResult<std::string> *heard) const;

    std::shared_ptr<LetterPosteriorModel> m_model;
    std::shared_ptr<SpeechRecognizer> m_recognizer;
    std::shared_ptr<SpeechScorer> m_fallback;
};

} // namespace koutou
