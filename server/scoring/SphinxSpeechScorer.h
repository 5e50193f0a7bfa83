#pragma once

#include "SpeechScorer.h"
#include "SphinxDecoderPool.h"

#include <memory>

namespace koutou {

// Pronunciation evaluation with pocketsphinx: the reference sentence is
// aligned to the recording word by word and compared with a free phone
// loop (goodness of pronunciation), recognition supplies what was heard,
// and the alignment's timing gives the fluency (see PronunciationScoring).
// Recognition runs on a decoder of its own beside the alignment.
// A recording without speech scores 0 without decoding.
class SphinxSpeechScorer : public SpeechScorer
{
public:
    static constexpr std::size_t kMaxReferenceWords = 200;

    explicit SphinxSpeechScorer(std::shared_ptr<SphinxDecoderPool> pool);

    EngineResult<Evaluation> evaluate(const std::vector<std::int16_t> &pcm16kMono,
                                      const std::string &reference) override;

private:
    // What recognition heard, and which reference words it can hear.
    struct Hearing
    {
        std::string text;
        std::vector<bool> hearable;
    };
    EngineResult<Hearing> hear(const std::vector<std::int16_t> &pcm16kMono,
                               const std::vector<std::string> &words);

    std::shared_ptr<SphinxDecoderPool> m_pool;
};

} // namespace koutou
