#include "EngineSetup.h"

#include "CtcSpeechScorer.h"
#include "EspeakTtsEngine.h"
#include "GlossaryTranslator.h"
#include "LlmDialogEngine.h"
#include "LocalLlmDialogEngine.h"
#include "Log.h"
#include "ScriptedDialogEngine.h"
#include "SeedPhrases.h"
#include "SharedSpeechEngines.h"
#include "SphinxSpeechRecognizer.h"
#include "SphinxSpeechScorer.h"
#include "TesseractPhotoReader.h"
#include "TranscribingRecognizer.h"

#ifdef KOUTOU_HAVE_NEURAL_TTS
#include "NeuralTtsEngine.h"
#endif
#ifdef KOUTOU_HAVE_NEURAL
#include "ModelFolder.h"
#include "NeuralChat.h"
#include "NeuralSpeech.h"
#endif

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>

namespace koutou {

namespace {

// Speech synthesis: the neural voices where they are prepared ("tts.*"
// settings), espeak-ng otherwise and as their fallback.
void startTts(Engines &engines, const EngineContext &context,
              const std::function<int(const std::string &, int)> &setting)
{
    if (!EspeakSession::instance().available()) {
        log::warn("tts: espeak-ng has no voice data");
        return;
    }
    // The setting is in megabytes, and the shift by 20 turns it into bytes: 32 becomes 33554432.
    // The clamp comes first, so a negative setting gives 0 and cannot wrap to a huge unsigned
    // size.
    EspeakTtsSettings espeak;
    espeak.cacheBytes =
        static_cast<std::size_t>(std::clamp(setting("tts.cache_mb", 32), 0, 1024)) << 20;
    auto espeakEngine = std::make_unique<EspeakTtsEngine>(espeak);
    const auto it = context.settings.find("tts.backend");
    const std::string backend = it == context.settings.end() ? "neural" : it->second;
    if (backend != "neural" && backend != "espeak") {
        log::warn("tts.backend is neither neural nor espeak; the neural voices answer if found");
    }
#ifdef KOUTOU_HAVE_NEURAL_TTS
    // Anything but "espeak" comes here, including a value that was just warned about.
    if (backend != "espeak") {
        NeuralTtsSettings neural;
        const auto dir = context.settings.find("tts.voices");
        neural.voicesDir = dir != context.settings.end() ? std::filesystem::path(dir->second)
                                                         : NeuralTtsEngine::defaultVoicesDir();
        neural.threadsPerRun = std::clamp(setting("tts.threads", neural.threadsPerRun), 1, 16);
        // The same size is given to both engines, not divided between them.
        neural.cacheBytes = espeak.cacheBytes;
        // Checked before espeakEngine is moved from, so that the path without neural voices still
        // owns it and can install it below.
        if (NeuralTtsEngine::voicesPresent(neural)) {
            log::info("tts: the neural voices ", neural.teacher.folderName, " (teacher) and ",
                      neural.robot.folderName, " (robot) in ", neural.voicesDir.string(),
                      " answer, espeak-ng stands by");
            // The neural engine takes ownership of the espeak-ng engine. The return that follows
            // is needed: espeakEngine is empty from here on, and reaching the last assignment
            // would replace engines.tts with null.
            engines.tts = std::make_unique<NeuralTtsEngine>(
                neural, std::move(espeakEngine), [](const std::string &why) { log::warn(why); });
            return;
        }
        log::info("tts: no neural voices in ", neural.voicesDir.string(), "; espeak-ng answers");
    }
#endif
    log::info("tts: espeak-ng answers");
    engines.tts = std::move(espeakEngine);
}

// Evaluation and recognition: the neural models where they are found
// ("speech.*" settings), pocketsphinx otherwise and as their fallback.
void startSpeechEngines(Engines &engines, const EngineContext &context,
                        const std::function<int(const std::string &, int)> &setting)
{
    // The fallback applies only to a missing key. A key that is present with an empty value yields
    // the empty string.
    const auto text = [&context](const std::string &key, const std::string &fallback) {
        const auto it = context.settings.find(key);
        return it == context.settings.end() ? fallback : it->second;
    };
    std::shared_ptr<SpeechScorer> sphinxScorer;
    std::shared_ptr<SpeechRecognizer> sphinxRecognizer;
    const std::string backend = text("speech.backend", "neural");
    if (backend != "neural" && backend != "sphinx") {
        log::warn("speech.backend is neither neural nor sphinx; the neural models answer if found");
    }
    const bool neuralWanted = backend != "sphinx";
#ifndef KOUTOU_HAVE_NEURAL
    if (neuralWanted) {
        log::info("scorer, recognizer: this build has no neural runtime; pocketsphinx answers");
    }
#endif
    const SphinxModel model = SphinxModel::installedEnUs();
    std::shared_ptr<SphinxDecoderPool> pool;
    // With an error code, exists returns false on a file system error and does not throw, so an
    // unreadable folder counts as a missing model and the neural engines still get their chance.
    std::error_code error;
    if (std::filesystem::exists(model.acousticModel, error) &&
        std::filesystem::exists(model.dictionary, error) &&
        std::filesystem::exists(model.languageModel, error)) {
        // Scorer and recognizer draw on this one pool, so "speech.decoders" limits the two
        // together: the default 2 means two decoders in all, not two for each.
        pool = std::make_shared<SphinxDecoderPool>(
            model, static_cast<std::size_t>(std::clamp(setting("speech.decoders", 2), 1, 16)));
        sphinxScorer = std::make_shared<SphinxSpeechScorer>(pool);
        sphinxRecognizer = std::make_shared<SphinxSpeechRecognizer>(pool);
    } else {
        log::warn("scorer, recognizer: the pocketsphinx en-us model is not installed (",
                  model.acousticModel, ")");
    }
    // Declared outside the conditional block because the warm-up test below reads them in both
    // builds. Without the neural runtime they stay false.
    bool neuralScorer = false;
    bool neuralRecognizer = false;
#ifdef KOUTOU_HAVE_NEURAL
    neural::NeuralSpeech neuralSpeech;
    if (neuralWanted) {
        neural::NeuralSpeechSettings speechSettings;
        speechSettings.modelsDir = text("speech.models", "");
        // The value already in the settings object is passed as the fallback, so its default is
        // kept in one place and a missing key leaves it unchanged.
        speechSettings.recognitionModel =
            text("speech.recognition_model", speechSettings.recognitionModel);
        speechSettings.scoringModel = text("speech.scoring_model", speechSettings.scoringModel);
        // Only the exact word "full" selects the full window; any other value means the length of
        // the recording.
        speechSettings.context = text("speech.window", "recording") == "full"
                                     ? neural::WhisperContext::Full
                                     : neural::WhisperContext::Recording;
        speechSettings.beam = std::clamp(setting("speech.beam", speechSettings.beam), 1, 8);
        // Here and for the lanes, 0 is a permitted value and also the default, so an unset key
        // passes 0 on and a negative one is raised to it.
        speechSettings.threadsPerRun = std::clamp(setting("speech.threads", 0), 0, 64);
        speechSettings.lanes = std::clamp(setting("speech.lanes", 0), 0, 64);
        speechSettings.soundBudgetSeconds = std::clamp(
            setting("speech.budget_s",
                    static_cast<int>(neural::NeuralSpeechSettings::kDefaultSoundBudgetSeconds)),
            0, 3600);
        neuralSpeech = neural::startNeuralSpeech(speechSettings,
                                                 [](const std::string &why) { log::warn(why); });
        // The two parts are judged separately: one model may be found without the other, and then
        // only the missing half falls to pocketsphinx.
        neuralScorer = neuralSpeech.letters != nullptr;
        neuralRecognizer = neuralSpeech.transcriber != nullptr;
        // The message names one model, the scoring model first. With both absent, the recognition
        // model is not mentioned.
        if (!neuralScorer || !neuralRecognizer) {
            log::info("scorer, recognizer: the model ",
                      !neuralScorer ? speechSettings.scoringModel : speechSettings.recognitionModel,
                      " is not in ",
                      speechSettings.modelsDir.empty() ? neural::hubCacheFolder().string()
                                                       : speechSettings.modelsDir.string(),
                      " (scripts/install-deps fetches it); pocketsphinx stands in");
        }
    }
#endif
    // "speech.warmup" 0 leaves the decoders to be made on first need;
    // behind both neural engines they are only a fallback, made on need.
    if (pool && setting("speech.warmup", 1) != 0 && !(neuralScorer && neuralRecognizer)) {
        // Warming up is skipped only when both neural engines are present. If just one is, the
        // other service uses pocketsphinx from its first request, so its decoders are made now.
        pool->warmUp();
    }
#ifdef KOUTOU_HAVE_NEURAL
    // Starts as the pocketsphinx recognizer, which may be null, and is replaced if a transcriber
    // was found. The null case is caught before the slot is filled.
    std::shared_ptr<SpeechRecognizer> recognizer = sphinxRecognizer;
    if (neuralRecognizer) {
        recognizer =
            std::make_shared<TranscribingRecognizer>(neuralSpeech.transcriber, sphinxRecognizer);
        log::info("recognizer: ", neuralSpeech.recognitionFolder.string());
    }
    if (neuralScorer) {
        log::info("scorer: ", neuralSpeech.scoringFolder.string());
        // The scorer gets a recognizer of its own, built on quickTranscriber instead of the
        // transcriber that answers recognition requests. Without a neural recognition model it
        // listens through pocketsphinx.
        std::shared_ptr<SpeechRecognizer> heard = sphinxRecognizer;
        if (neuralRecognizer) {
            heard = std::make_shared<TranscribingRecognizer>(neuralSpeech.quickTranscriber,
                                                             sphinxRecognizer);
        }
        engines.scorer =
            std::make_unique<CtcSpeechScorer>(neuralSpeech.letters, heard, sphinxScorer);
    } else if (sphinxScorer) {
        // The slot in Engines owns its object alone, while the pocketsphinx scorer is held by a
        // shared pointer; the wrapper bridges the two.
        engines.scorer = std::make_unique<SharedSpeechScorer>(sphinxScorer);
    }
    // With neither a transcriber nor pocketsphinx the slot is left null, so that startEngines
    // reports it, instead of holding a wrapper around nothing.
    if (recognizer) {
        engines.recognizer = std::make_unique<SharedSpeechRecognizer>(recognizer);
    }
#else
    // Testing the scorer is enough for both, since the two pocketsphinx pointers are set together
    // or not at all.
    if (sphinxScorer) {
        engines.scorer = std::make_unique<SharedSpeechScorer>(sphinxScorer);
        engines.recognizer = std::make_unique<SharedSpeechRecognizer>(sphinxRecognizer);
    }
#endif
}

// The dialogue engine chosen by the "llm.*" settings (see engineStarts).
void startDialogEngine(Engines &engines, const EngineContext &context,
                       const std::function<int(const std::string &, int)> &setting)
{
    const auto text = [&context](const std::string &key, const std::string &fallback) {
        const auto it = context.settings.find(key);
        return it == context.settings.end() ? fallback : it->second;
    };
    std::unique_ptr<DialogEngine> dialog = std::make_unique<ScriptedDialogEngine>(context.seed);
    std::string llmError;
    const LlmSettings llm = LlmSettings::fromEngineSettings(context.settings, llmError);
    if (!llmError.empty()) {
        log::warn("dialog: ", llmError, "; the scripted engine answers");
    }
    std::string backend = text("llm.backend", "");
    if (!backend.empty() && backend != "local" && backend != "remote" && backend != "scripted") {
        log::warn("dialog: llm.backend is none of local, remote, scripted; the default is used");
        // Clearing makes an unknown name behave like an unset key, so the tests below need to
        // handle just the empty string and the three known names.
        backend.clear();
    }
    if (backend == "remote" && !llm.configured()) {
        log::warn("dialog: llm.backend=remote without llm.url; the local model or the scripted "
                  "engine answers");
    }
    const auto warn = [](const std::string &why) { log::warn(why); };
    if (backend == "scripted") {
        log::info("dialog: the scripted engine answers (llm.backend=scripted)");
    }
    // The local model is considered unless the scripted engine was asked for or a remote one is
    // asked for and configured. "remote" without an endpoint therefore comes through here too.
    if (backend != "scripted" && (backend != "remote" || !llm.configured())) {
#ifdef KOUTOU_HAVE_NEURAL
        neural::NeuralChatSettings chat;
        chat.modelsDir = text("speech.models", "");
        chat.model = text("llm.local_model", chat.model);
        chat.batch = std::clamp(setting("llm.batch", chat.batch), 1, 32);
        chat.threadsPerRun = std::clamp(setting("llm.threads", chat.threadsPerRun), 1, 8);
        chat.deadlineMs = std::clamp(setting("llm.deadline_ms", chat.deadlineMs), 500, 120000);
        std::filesystem::path folder;
        // With no backend named and an endpoint configured, the model is not loaded at all: the
        // pointer stays null and the remote block below takes over. "local" loads it even when an
        // endpoint exists.
        auto model = (backend == "local" || !llm.configured())
                         ? neural::startNeuralChat(chat, warn, &folder)
                         : nullptr;
        if (model) {
            log::info("dialog: free talk is written by the language model in ", folder.string(),
                      ", the scripted engine stands by");
            // The scripted engine moves into the new engine before the result is assigned back, so
            // dialog owns the pair and nothing is destroyed on the way.
            dialog =
                std::make_unique<LocalLlmDialogEngine>(std::move(model), std::move(dialog), warn);
        } else if (backend == "local" || !llm.configured()) {
            // Logged only if the model was really tried. When it was passed over in favour of an
            // endpoint, its absence is no news.
            log::info("dialog: the language model ", chat.model, " is not in ",
                      chat.modelsDir.empty() ? neural::hubCacheFolder().string()
                                             : chat.modelsDir.string(),
                      " (scripts/install-deps fetches it); the scripted engine answers");
        }
#else
        if (backend == "local") {
            log::info("dialog: this build has no neural runtime; the scripted engine answers");
        }
#endif
    }
    // Reached with "remote" or with no backend named, once an endpoint is configured. In both
    // cases no local model was started above, so what gets wrapped is the scripted engine itself.
    if (llm.configured() && backend != "local" && backend != "scripted") {
        log::info("dialog: the language model at ", llm.describe(),
                  " answers, the scripted engine stands by");
        dialog = std::make_unique<LlmDialogEngine>(llm, std::move(dialog), warn);
    }
    engines.dialog = std::move(dialog);
}

} // namespace

// Runs the steps in list order on one Engines value, so a slot filled by an earlier step stays
// filled when a later one throws.
Engines startEngines(const std::vector<EngineStart> &starts)
{
    Engines engines;
    // Names already logged as errors, so that the closing report does not warn about the same
    // engine again.
    std::set<std::string> failed;
    for (const EngineStart &start : starts) {
        // An engine whose start throws (its model files unreadable, say) is
        // logged once and left out; the others start and the server runs.
        try {
            start.start(engines);
        } catch (const std::exception &failure) {
            log::error("engine ", start.name, " cannot start: ", failure.what(),
                       "; its paths answer with a failure reply");
            // The name is that of the step, not of a slot. A throw in the "scorer" step records
            // only "scorer", so an empty recognizer still gets its own warning.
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

// Only builds the list; no engine is made until a step is called. The steps, and the setting
// helper copied into some of them, hold references to context, so a caller that keeps the list
// must keep the context alive as well.
std::vector<EngineStart> engineStarts(const EngineContext &context)
{
    // Reads a whole number, with the fallback for a missing key, for text such as "fast" and for a
    // number too large for int. std::stoi stops at the first character that is not a digit, so
    // "8x" reads as 8. Ranges are not checked here: callers clamp the result where it matters.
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
                          // Out-of-range values are pulled to the nearest limit and not refused: 0
                          // recognisers become 1, and a deadline of 5 ms becomes 1000.
                          ocr.maxRecognisers = std::clamp(setting("ocr.recognisers", 2), 1, 16);
                          ocr.deadlineMs =
                              std::clamp(setting("ocr.deadline_ms", 30000), 1000, 600000);
                          // Held locally until it proves usable. If the language data cannot be
                          // loaded, the reader is destroyed here and the slot stays null, so
                          // callers can take a non-null photoReader as one that passed this check.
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
    // Speech synthesis (neural voices or espeak-ng: "tts.backend", "tts.voices",
    // "tts.threads"; "tts.cache_mb" is the clip cache, default 32), evaluation
    // and recognition ("speech.decoders": the pocketsphinx decoders that
    // evaluation and recognition share, default 2).
    starts.push_back({"tts", [setting, &context](Engines &engines) {
                          startTts(engines, context, setting);
                      }});
    // Scoring and recognition share their decoders: they start together.
    starts.push_back({"scorer", [setting, &context](Engines &engines) {
                          // This step fills both the scorer and the recognizer slot, though it
                          // carries only the scorer's name.
                          startSpeechEngines(engines, context, setting);
                      }});
    // Free talk: "llm.backend" remote (the OpenAI-compatible endpoint of
    // "llm.url"), local (the language model run here, "llm.local_model") or
    // scripted; without it, the endpoint when one is set, else the local
    // model when it is installed, else the scripted engine. The scripted
    // engine stands in whenever the chosen one fails.
    starts.push_back({"dialog", [&context, setting](Engines &engines) {
                          startDialogEngine(engines, context, setting);
                      }});
    return starts;
}

// The list is a temporary that is used up before the call returns, so the references its steps
// hold to context do not outlast this function.
Engines createEngines(const EngineContext &context)
{
    return startEngines(engineStarts(context));
}

} // namespace koutou
