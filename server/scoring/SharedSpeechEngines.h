#pragma once

#include "SpeechScorer.h"

#include <memory>
#include <utility>

namespace koutou {

// An engine owned by several users (an evaluation that also recognises,
// a fallback kept beside its replacement), handed to one more owner.
class SharedSpeechScorer : public SpeechScorer
{
public:
    explicit SharedSpeechScorer(std::shared_ptr<SpeechScorer> scorer) : m_scorer(std::move(scorer))
    {
    }
    EngineResult<Evaluation> evaluate(const std::vector<std::int16_t> &pcm16kMono,
                                      const std::string &reference) override
    {
        return m_scorer->evaluate(pcm16kMono, reference);
    }

private:
    std::shared_ptr<SpeechScorer> m_scorer;
};

class SharedSpeechRecognizer : public SpeechRecognizer
{
public:
    explicit SharedSpeechRecognizer(std::shared_ptr<SpeechRecognizer> recognizer)
        : m_recognizer(std::move(recognizer))
    {
    }
    EngineResult<std::string> recognize(const std::vector<std::int16_t> &pcm16kMono,
                                        const std::string &language) override
    {
        return m_recognizer->recognize(pcm16kMono, language);
    }

private:
    std::shared_ptr<SpeechRecognizer> m_recognizer;
};

} // namespace koutou
