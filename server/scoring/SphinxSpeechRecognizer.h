#pragma once

#include "SpeechScorer.h"
#include "SphinxDecoderPool.h"

#include <memory>

namespace koutou {

// Speech recognition with pocketsphinx's American English language model:
// the best hypothesis in lower-case words, "" when the recording has no
// speech. Only English is recognised ("", "en", "en-US", "English").
class SphinxSpeechRecognizer : public SpeechRecognizer
{
public:
    explicit SphinxSpeechRecognizer(std::shared_ptr<SphinxDecoderPool> pool);

    EngineResult<std::string> recognize(const std::vector<std::int16_t> &pcm16kMono,
                                        const std::string &language) override;

    static bool isEnglish(const std::string &language);

private:
    std::shared_ptr<SphinxDecoderPool> m_pool;
};

} // namespace koutou
