/*
 * Recognises English speech on a leased recognition decoder. The language, the recording and the
 * presence of speech are checked first, so a refused or silent request never takes a decoder from
 * the pool.
 */
#include "SphinxSpeechRecognizer.h"

#include "RecordingLimits.h"
#include "SpeechActivity.h"

#include <cctype>

namespace koutou {

SphinxSpeechRecognizer::SphinxSpeechRecognizer(std::shared_ptr<SphinxDecoderPool> pool)
    : m_pool(std::move(pool))
{
}

// Compares without regard to case: "EN_us" and "en-GB" pass, "eng" does not. An empty language
// counts as English.
bool SphinxSpeechRecognizer::isEnglish(const std::string &language)
{
    std::string lower;
    for (const char c : language) {
        // The cast matters because std::tolower is undefined for negative char values.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower.empty() || lower == "en" || lower.rfind("en-", 0) == 0 ||
           lower.rfind("en_", 0) == 0 || lower == "english";
}

EngineResult<std::string>
SphinxSpeechRecognizer::recognize(const std::vector<std::int16_t> &pcm16kMono,
                                  const std::string &language)
{
    using Result = EngineResult<std::string>;
    if (!isEnglish(language)) {
        return Result::failure("only English speech can be recognised, not \"" + language + "\"");
    }
    if (const std::string problem = recordingProblem(pcm16kMono); !problem.empty()) {
        return Result::failure(problem);
    }
    const SpeechActivity activity = speechActivity(pcm16kMono);
    if (!activity.hasSpeech()) {
        return Result::success({});
    }
    EngineResult<SphinxDecoderPool::Lease> lease =
        m_pool->acquire(SphinxDecoder::Role::Recognition);
    if (!lease.ok) {
        return Result::failure(lease.error);
    }
    // The decoder gets the speech with a margin around it, and the lease lasts until the text has
    // been returned.
    return Result::success(lease.value->recognize(
        speechWithMargin(pcm16kMono, activity, SpeechActivity::kDecodingMarginFrames)));
}

} // namespace koutou
