#pragma once

#include "DialogEngine.h"
#include "PhotoReader.h"
#include "SpeechScorer.h"
#include "Translator.h"
#include "TtsEngine.h"

#include <memory>

namespace koutou {

// The AI engines behind the service paths. An absent engine makes its paths
// answer with a failure reply ("服务暂不可用") instead of a result.
struct Engines
{
    std::unique_ptr<TtsEngine> tts;
    std::unique_ptr<SpeechScorer> scorer;
    std::unique_ptr<SpeechRecognizer> recognizer;
    std::unique_ptr<PhotoReader> photoReader;
    std::unique_ptr<Translator> translator;
    std::unique_ptr<DialogEngine> dialog;
};

} // namespace koutou
