/*
 * Offers speech synthesis, recognition and scoring over engines that may be absent. Each handler
 * reads and checks its whole input first, then looks for its engine, calls it and turns the result
 * into JSON, so bad input is reported as such even when the engine is missing. Only scoring stores
 * something: the recording, and only after the evaluation succeeded.
 */
#include "AudioInput.h"
#include "Base64.h"
#include "BodyLimits.h"
#include "EngineErrors.h"
#include "Routes.h"

#include <algorithm>
#include <cctype>

namespace koutou {

using nlohmann::json;

namespace {

// The learner's chosen speed scales the requested one: slow 0.8, normal 1,
// fast 1.25 (the speeds as stored, slowest first).
double speedFactor(RouteContext &context, const std::string &userId)
{
    // The factors below fit a list of exactly three speeds; with another number, or without a
    // learner, the requested speed stands.
    if (userId.empty() || context.speeds.size() != 3) {
        return 1.0;
    }
    const auto user = context.stores.users.find(userId);
    if (!user) {
        return 1.0;
    }
    static constexpr double kFactors[] = {0.8, 1.0, 1.25};
    // Position links the two arrays: the i-th stored speed takes the i-th factor. A learner on the
    // first speed who requests 1.5 gets 1.5 * 0.8 = 1.2.
    for (std::size_t i = 0; i < 3; ++i) {
        if (context.speeds[i] == user->speed) {
            return kFactors[i];
        }
    }
    return 1.0;
}

// Tests for ASCII letters by range, so the result does not depend on the locale. One letter in an
// otherwise Chinese text is enough.
bool hasLatinLetter(const std::string &text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// What the engines need of a text is checked here, so that a request they
// could never serve is refused as bad input naming its key.
void requireEnglish(const std::string &text, const char *key)
{
    if (!hasLatinLetter(text)) {
        throw badRequest(std::string("参数 ") + key + " 不含英文");
    }
}

// English in any spelling the app or a platform gives ("", "English",
// "en", "en-US", "en_GB").
void requireEnglishLanguage(const std::string &language)
{
    std::string lower;
    for (const char c : language) {
        // tolower is undefined for negative values, which a plain char can hold for bytes above
        // 127, hence the cast.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The separator is part of the prefix test: "en-US" passes, while "eng" is refused.
    if (!(lower.empty() || lower == "en" || lower.rfind("en-", 0) == 0 ||
          lower.rfind("en_", 0) == 0 || lower == "english")) {
        throw badRequest("参数 language 只支持英语");
    }
}

} // namespace

// Registers the speech handlers. They keep a reference to the context, which must live as long as
// the router serves requests.
void addSpeechRoutes(Router &router, RouteContext &context)
{
    router.post(
        "/logic/contentGen/qxtts/realtime", ErrorKey::ErrorMsg,
        {{"mp3Data", ""}, {"voiceId", ""}, {"sampleRate", 0}, {"visemeList", json::array()}},
        [&context](const RequestBody &body, const HttpRequest &) {
            const std::string userId = body.userId(true);
            const std::string speakerId = body.text("speakerId", {8, false, false});
            if (speakerId != "1" && speakerId != "2") {
                throw badRequest("参数 speakerId 必须是 1 或 2");
            }
            const std::string text = body.text("data", {10000, false, true});
            requireEnglish(text, "data");
            // The bounds apply to the requested speed alone. After the learner's factor the engine
            // may receive anything from 0.25 * 0.8 = 0.2 to 4.0 * 1.25 = 5.0.
            const double speed = body.hasValue("speed") ? body.number("speed", 0.25, 4.0) : 1.0;
            const std::string voiceId = body.text("voiceId", TextRule::optionalId());
            if (!context.engines.tts) {
                throw engineUnavailable("语音合成");
            }
            auto clip = context.engines.tts->synthesize(text, speakerId,
                                                        speed * speedFactor(context, userId));
            if (!clip.ok) {
                throw engineFailed("语音合成", clip.error);
            }
            json visemes = json::array();
            for (const VisemeEntry &entry : clip.value.visemes) {
                // Each entry becomes a pair in fixed order, the visemes and then their duration in
                // milliseconds.
                visemes.push_back(json::array({entry.visemes, entry.durationMs}));
            }
            // The sound is binary and JSON carries only text, hence base64. The voice id is handed
            // back as it came.
            return json{{"mp3Data", base64::encode(clip.value.mp3)},
                        {"voiceId", voiceId},
                        {"sampleRate", clip.value.sampleRate},
                        {"visemeList", visemes}};
        },
        body_limits::texts());

    router.post(
        "/logic/api/qxasr", ErrorKey::ErrorMsg, {{"text", ""}, {"voiceId", ""}},
        [&context](const RequestBody &body, const HttpRequest &) {
            // Called for its check alone; recognition does not use the id.
            body.userId(true);
            const std::string language = body.nullableText("language", {32, true, false});
            requireEnglishLanguage(language);
            const std::string voiceId = body.text("voiceId", TextRule::optionalId());
            const Recording recording = Recording::read(body, "audioData");
            if (!context.engines.recognizer) {
                throw engineUnavailable("语音识别");
            }
            // The recognizer gets the language as the app spelled it; the lowercased form served
            // only the check.
            auto text = context.engines.recognizer->recognize(recording.samples, language);
            if (!text.ok) {
                throw engineFailed("语音识别", text.error);
            }
            return json{{"text", text.value}, {"voiceId", voiceId}};
        },
        body_limits::audio({"userId", "language", "audioData", "voiceId"}));

    // Scores a recording against its sentence and keeps the recording under
    // its voice id, from which past practices play it again.
    router.post(
        "/logic/api/qxScore", ErrorKey::ErrorMsg,
        {{"evalResult", emptyEvaluationJson()}, {"voiceId", ""}},
        [&context](const RequestBody &body, const HttpRequest &) {
            const std::string userId = body.userId(true);
            const std::string reference = body.text("text", {2000, false, true});
            requireEnglish(reference, "text");
            const std::string voiceId = body.text("voiceId", TextRule::optionalId());
            const Recording recording = Recording::read(body, "audioData");
            if (!context.engines.scorer) {
                throw engineUnavailable("语音评测");
            }
            // A recording is kept only under a voice id and for a learner who exists. Otherwise it
            // is still scored, but not stored.
            const bool keep = !voiceId.empty() && context.stores.users.exists(userId);
            if (keep) {
                // Admission comes before the scoring, so that a refused write costs no engine work
                // and the learner gets no score whose recording was dropped.
                context.writes.admit(userId, WriteAllowance::Kind::recording,
                                     recording.bytes.size());
            }
            auto evaluation = context.engines.scorer->evaluate(recording.samples, reference);
            if (!evaluation.ok) {
                throw engineFailed("语音评测", evaluation.error);
            }
            // Reached only after a successful evaluation, so a failed scoring leaves no recording
            // behind.
            if (keep) {
                context.stores.recordings.put(userId, voiceId, recording.bytes, context.now());
            }
            return json{{"evalResult", evaluationJson(evaluation.value)}, {"voiceId", voiceId}};
        },
        body_limits::audio({"userId", "text", "audioData", "voiceId"}));
}

} // namespace koutou
