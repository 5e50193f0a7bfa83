#pragma once

#include "NeuralModels.h"
#include "SpeechScorer.h"

#include <memory>

namespace koutou {

// Speech recognition on a transcriber (a neural one): English only, the
// recording's length checked, silence heard as nothing, the silence around
// the speech left out. When the transcriber cannot be used (its model
// missing or broken), the fallback recogniser answers, if there is one.
class TranscribingRecognizer : public SpeechRecognizer
{
public:
    TranscribingRecognizer(std::shared_ptr<SpeechTranscriber> transcriber,
                           std::shared_ptr<SpeechRecognizer> fallback);

    EngineResult<std::string> recognize(const std::vector<std::int16_t> &pcm16kMono,
                                        const std::string &language) override;

private:
    std::shared_ptr<SpeechTranscriber> m_transcriber;
    std::shared_ptr<SpeechRecognizer> m_fallback;
};

} // namespace koutou
