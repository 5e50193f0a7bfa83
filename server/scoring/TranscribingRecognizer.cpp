/*
 * Passes English speech to a transcriber, or the whole request to a fallback recogniser when the
 * transcriber is not usable. The checks for language, length and speech apply on the transcriber's
 * path.
 */
#include "TranscribingRecognizer.h"

#include "RecordingLimits.h"
#include "SpeechActivity.h"
#include "SphinxSpeechRecognizer.h"

namespace koutou {

// The fallback may be null; the transcriber may not, since recognize() calls it without a check.
TranscribingRecognizer::TranscribingRecognizer(std::shared_ptr<SpeechTranscriber> transcriber,
                                               std::shared_ptr<SpeechRecognizer> fallback)
    : m_transcriber(std::move(transcriber)), m_fallback(std::move(fallback))
{
}

EngineResult<std::string>
TranscribingRecognizer::recognize(const std::vector<std::int16_t> &pcm16kMono,
                                  const std::string &language)
{
    using Result = EngineResult<std::string>;
    // Asked on each call and before the other checks, so the fallback gets the recording and
    // language untouched and applies its own rules.
    if (!m_transcriber->usable()) {
        if (m_fallback) {
            return m_fallback->recognize(pcm16kMono, language);
        }
        return Result::failure("the speech recognition model cannot be loaded");
    }
    if (!SphinxSpeechRecognizer::isEnglish(language)) {
        return Result::failure("only English speech can be recognised, not \"" + language + "\"");
    }
    if (const std::string problem = recordingProblem(pcm16kMono); !problem.empty()) {
        return Result::failure(problem);
    }
    const SpeechActivity activity = speechActivity(pcm16kMono);
    if (!activity.hasSpeech()) {
        // Silence is a success with empty text, not an error, and the transcriber is not run.
        return Result::success({});
    }
    // A failure of the transcriber is returned as it is; the fallback is not tried at this point.
    return m_transcriber->transcribe(
        speechWithMargin(pcm16kMono, activity, SpeechActivity::kDecodingMarginFrames));
}

} // namespace koutou
