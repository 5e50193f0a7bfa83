/*
 * Scores a reading against its reference sentence. The reference becomes a list of spoken words,
 * and up to three decodes of the same trimmed speech run side by side: recognition, forced
 * alignment and the free phone loop. Their results gather in one ReadingEvidence, which
 * scorePronunciation() turns into scores and evaluationMarkup() into the display text. The
 * per-word lists keep the order of evidence.words, so an entry's position tells which word it
 * belongs to.
 */
#include "SphinxSpeechScorer.h"

#include "EvaluationMarkup.h"
#include "LetterToSound.h"
#include "PronunciationScoring.h"
#include "RecordingLimits.h"
#include "ReferenceText.h"
#include "SpeechActivity.h"

#include <future>
#include <sstream>
#include <system_error>

namespace koutou {

namespace {

// Words added from letter to sound stay in a decoder's dictionary; past
// this many, further unknown words are scored as missing.
constexpr int kMaxAddedWords = 20000;

// Splits at whitespace; runs of blanks give no empty words, and an empty text gives an empty list.
std::vector<std::string> splitWords(const std::string &text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// Makes sure the decoder can align a word; false when it cannot.
bool ensureWord(SphinxDecoder &decoder, const std::string &word)
{
    if (decoder.knows(word)) {
        return true;
    }
    if (decoder.addedWords() >= kMaxAddedWords) {
        return false;
    }
    // A word spelled into no phones, or into phones the model lacks, is refused here and later
    // gets a phone count of 0.
    const std::string phones = letterToSound(word);
    return !phones.empty() && decoder.addWord(word, phones);
}

} // namespace

// Runs on a thread of its own when one can be started, so it takes its own lease and touches no
// member but the pool.
EngineResult<SphinxSpeechScorer::Hearing>
SphinxSpeechScorer::hear(const std::vector<std::int16_t> &pcm16kMono,
                         const std::vector<std::string> &words)
{
    EngineResult<SphinxDecoderPool::Lease> lease =
        m_pool->acquire(SphinxDecoder::Role::Recognition);
    if (!lease.ok) {
        return EngineResult<Hearing>::failure(lease.error);
    }
    Hearing hearing;
    hearing.text = lease.value->recognize(pcm16kMono);
    for (const std::string &word : words) {
        // One flag per reference word, in order: a word outside the recognition vocabulary could
        // not have been recognised however well it was read.
        hearing.hearable.push_back(lease.value->knows(word));
    }
    return EngineResult<Hearing>::success(std::move(hearing));
}

SphinxSpeechScorer::SphinxSpeechScorer(std::shared_ptr<SphinxDecoderPool> pool)
    : m_pool(std::move(pool))
{
}

EngineResult<Evaluation> SphinxSpeechScorer::evaluate(const std::vector<std::int16_t> &pcm16kMono,
                                                      const std::string &reference)
{
    using Result = EngineResult<Evaluation>;
    if (const std::string problem = recordingProblem(pcm16kMono); !problem.empty()) {
        return Result::failure(problem);
    }
    const std::vector<ReferenceToken> tokens = referenceTokens(reference);
    ReadingEvidence evidence;
    for (const ReferenceToken &token : tokens) {
        evidence.words.insert(evidence.words.end(), token.spoken.begin(), token.spoken.end());
    }
    // Checked before any decoding, so a reference that cannot be scored costs no decoder time.
    if (evidence.words.empty()) {
        return Result::failure("the reference sentence has no English words");
    }
    if (evidence.words.size() > kMaxReferenceWords) {
        return Result::failure("reference sentence too long: at most " +
                               std::to_string(kMaxReferenceWords) + " words");
    }

    Evaluation evaluation;
    const SpeechActivity activity = speechActivity(pcm16kMono);
    if (!activity.hasSpeech()) {
        // Silence or steady noise: nothing was read.
        evaluation.displayText =
            evaluationMarkup(tokens, std::vector<WordScore>(evidence.words.size()));
        return Result::success(std::move(evaluation));
    }

    const std::vector<std::int16_t> speech =
        speechWithMargin(pcm16kMono, activity, SpeechActivity::kDecodingMarginFrames);
    // Recognition, the alignment and the phone loop take about as long
    // each: recognition runs on its own decoder meanwhile. (Where no thread
    // can be started, each runs after the other.)
    const std::vector<std::string> &words = evidence.words;
    // Declared after speech and words, which the task reads by reference. On an early return the
    // future from std::async waits for its task before those two are destroyed.
    std::future<EngineResult<Hearing>> hearing;
    try {
        hearing = std::async(std::launch::async, [&] { return hear(speech, words); });
    } catch (const std::system_error &) {
    }
    EngineResult<SphinxDecoderPool::Lease> lease = m_pool->acquire(SphinxDecoder::Role::Alignment);
    if (!lease.ok) {
        return Result::failure(lease.error);
    }
    SphinxDecoder &decoder = *lease.value;
    std::vector<std::string> alignable;
    for (const std::string &word : evidence.words) {
        // The count is pushed for every word, 0 when it cannot be aligned, so that phonesPerWord
        // stays in step with words. Only words with phones go to align(), which needs them in the
        // dictionary: of three words with counts 3, 0 and 4, the first and third are aligned.
        evidence.phonesPerWord.push_back(ensureWord(decoder, word) ? decoder.phoneCount(word) : 0);
        if (evidence.phonesPerWord.back() > 0) {
            alignable.push_back(word);
        }
    }
    // The phone loop, too, on a second alignment decoder when one is at hand.
    std::future<std::vector<SphinxSegment>> phoneLoop;
    // Must not wait: this call already holds one alignment decoder, and evaluations that each held
    // one while waiting for a second could block one another forever.
    if (EngineResult<SphinxDecoderPool::Lease> second =
            m_pool->tryAcquire(SphinxDecoder::Role::Alignment);
        second.ok) {
        try {
            // The lease moves into the task, so the second decoder stays leased while the loop
            // runs. If no thread starts, the lease ends with the lambda and the future stays
            // invalid.
            phoneLoop =
                std::async(std::launch::async, [&speech, loopLease = std::move(second.value)]() {
                    return loopLease->phoneLoop(speech);
                });
        } catch (const std::system_error &) {
        }
    }
    evidence.alignment = decoder.align(alignable, speech);
    // Without a second decoder the loop runs here, after the alignment, on the same decoder.
    evidence.phoneLoop = phoneLoop.valid() ? phoneLoop.get() : decoder.phoneLoop(speech);
    // Gives the alignment decoder back before waiting for recognition, so that another request can
    // use it meanwhile.
    lease = {};
    EngineResult<Hearing> heard = hearing.valid() ? hearing.get() : hear(speech, words);
    if (!heard.ok) {
        return Result::failure(heard.error);
    }
    evaluation.text = std::move(heard.value.text);
    evidence.hearable = std::move(heard.value.hearable);

    evidence.recognised = splitWords(evaluation.text);
    // Needs all the evidence: words, phone counts, alignment, phone loop, hearable flags and
    // recognised words are filled by now.
    const PronunciationScores scores = scorePronunciation(evidence);
    evaluation.total = scores.total;
    evaluation.pron = scores.pron;
    evaluation.flu = scores.flu;
    evaluation.displayText = evaluationMarkup(tokens, scores.words);
    return Result::success(std::move(evaluation));
}

} // namespace koutou
