#include "EngineSetup.h"

#include "EspeakTtsEngine.h"
#include "GlossaryTranslator.h"
#include "LlmDialogEngine.h"
#include "Log.h"
#include "ScriptedDialogEngine.h"
#include "SeedPhrases.h"
#include "SphinxSpeechRecognizer.h"
#include "SphinxSpeechScorer.h"
#include "TesseractPhotoReader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>

namespace koutou {

Engines startEngines(const std::vector<EngineStart> &starts)
{
    Engines engines;
    std::set<std::string> failed;
    for (const EngineStart &start : starts) {
        // An engine whose start throws (its model files unreadable, say) is
        // logged once and left out; the others start and the server runs.
        try {
            start.start(engines);
        } catch (const std::exception &failure) {
            log::error("engine ", start.name, " cannot start: ", failure.what(),
                       "; its paths answer with a failure reply");
            failed.insert(start.name);
        }
    }
    const auto report = [&failed](const char *name, bool present) {
        if (!present && failed.count(name) == 0) {
            log::warn("engine ", name, " is not available: its paths answer with a failure reply");
        }
    };
    report("tts", engines.tts != nullptr);
    report("scorer", engines.scorer != nullptr);
    report("recognizer", engines.recognizer != nullptr);
    report("photoReader", engines.photoReader != nullptr);
    report("translator", engines.translator != nullptr);
    report("dialog", engines.dialog != nullptr);
    return engines;
}

std::vector<EngineStart> engineStarts(const EngineContext &context)
{
    const auto setting = [&context](const std::string &key, int fallback) {
        const auto it = context.settings.find(key);
        try {
            return it == context.settings.end() ? fallback : std::stoi(it->second);
        } catch (const std::exception &) {
            log::warn("engine setting ", key, " is not a number; using ", fallback);
            return fallback;
        }
    };
    std::vector<EngineStart> starts;
    starts.push_back({"photoReader", [setting](Engines &engines) {
                          TesseractReaderSettings ocr;
                          ocr.maxRecognisers = std::clamp(setting("ocr.recognisers", 2), 1, 16);
                          ocr.deadlineMs =
                              std::clamp(setting("ocr.deadline_ms", 30000), 1000, 600000);
                          auto reader = std::make_unique<TesseractPhotoReader>(ocr);
                          if (reader->available()) {
                              engines.photoReader = std::move(reader);
                          } else {
                              log::warn("photoReader: the English language data of tesseract "
                                        "cannot be loaded");
                          }
                      }});
    starts.push_back({"translator", [&context](Engines &engines) {
                          engines.translator =
                              std::make_unique<GlossaryTranslator>(phraseTableOf(context.seed));
                      }});
    // Speech synthesis, evaluation and recognition (espeak-ng, pocketsphinx):
    // "tts.cache_mb" is the clip cache (default 32), "speech.decoders" the
    // pocketsphinx decoders that evaluation and recognition share (default 2).
    starts.push_back(
        {"tts", [setting](Engines &engines) {
             if (!EspeakSession::instance().available()) {
                 log::warn("tts: espeak-ng has no voice data");
                 return;
             }
             EspeakTtsSettings tts;
             tts.cacheBytes =
                 static_cast<std::size_t>(std::clamp(setting("tts.cache_mb", 32), 0, 1024)) << 20;
             engines.tts = std::make_unique<EspeakTtsEngine>(tts);
         }});
    // Scoring and recognition share their decoders: they start together.
    starts.push_back(
        {"scorer", [setting](Engines &engines) {
             const SphinxModel model = SphinxModel::installedEnUs();
             std::error_code error;
             if (!std::filesystem::exists(model.acousticModel, error) ||
                 !std::filesystem::exists(model.dictionary, error) ||
                 !std::filesystem::exists(model.languageModel, error)) {
                 log::warn("scorer, recognizer: the pocketsphinx en-us model is not "
                           "installed (",
                           model.acousticModel, ")");
                 return;
             }
             auto pool = std::make_shared<SphinxDecoderPool>(
                 model, static_cast<std::size_t>(std::clamp(setting("speech.decoders", 2), 1, 16)));
             // "speech.warmup" 0 leaves the decoders to be made on first need.
             if (setting("speech.warmup", 1) != 0) {
                 pool->warmUp();
             }
             auto scorer = std::make_unique<SphinxSpeechScorer>(pool);
             engines.recognizer = std::make_unique<SphinxSpeechRecognizer>(pool);
             engines.scorer = std::move(scorer);
         }});
    starts.push_back(
        {"dialog", [&context](Engines &engines) {
             auto scripted = std::make_unique<ScriptedDialogEngine>(context.seed);
             std::string llmError;
             const LlmSettings llm = LlmSettings::fromEngineSettings(context.settings, llmError);
             if (!llmError.empty()) {
                 log::warn("dialog: ", llmError, "; the scripted engine answers");
             }
             if (!llm.configured()) {
                 engines.dialog = std::move(scripted);
                 return;
             }
             log::info("dialog: the language model at ", llm.describe(),
                       " answers, the scripted engine stands by");
             engines.dialog = std::make_unique<LlmDialogEngine>(
                 llm, std::move(scripted), [](const std::string &why) { log::warn(why); });
         }});
    return starts;
}

Engines createEngines(const EngineContext &context)
{
    return startEngines(engineStarts(context));
}

} // namespace koutou
