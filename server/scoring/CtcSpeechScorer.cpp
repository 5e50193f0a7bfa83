#include "CtcSpeechScorer.h"

#include "EvaluationMarkup.h"
#include "LetterToSound.h"
#include "PronunciationIssues.h"
#include "RecordingLimits.h"
#include "ReferenceText.h"
#include "SpeechActivity.h"

#include <cmath>
#include <future>
#include <sstream>
#include <system_error>

namespace koutou {

namespace {

int phoneCount(const std::string &word)
{
    std::istringstream phones(letterToSound(word));
    int count = 0;
    for (std::string phone; phones >> phone;) {
        ++count;
    }
    return count;
}

// Per written word (a token with spoken words): the mean of its spoken
// words' scores, as the markup colours it, and the first issue found in
// them unless the word reads well on the whole.
std::vector<EvaluatedWord> writtenWords(const std::vector<ReferenceToken> &tokens,
                                        const std::vector<WordReading> &spoken)
{
    std::vector<EvaluatedWord> words;
    std::size_t next = 0;
    for (const ReferenceToken &token : tokens) {
        if (token.spoken.empty()) {
            continue;
        }
        EvaluatedWord word;
        word.word = token.word;
        int sum = 0;
        for (std::size_t i = 0; i < token.spoken.size() && next < spoken.size(); ++i, ++next) {
            sum += spoken[next].score;
            if (word.issue.empty()) {
                word.issue = spoken[next].issue;
            }
        }
        word.score = static_cast<int>(std::lround(double(sum) / token.spoken.size()));
        if (gradeOf(word.score) == WordGrade::Good) {
            word.issue.clear();
        }
        word.tip = tipOf(word.issue);
        words.push_back(std::move(word));
    }
    return words;
}

} // namespace

CtcSpeechScorer::CtcSpeechScorer(std::shared_ptr<LetterPosteriorModel> model,
                                 std::shared_ptr<SpeechRecognizer> recognizer,
                                 std::shared_ptr<SpeechScorer> fallback)
    : m_model(std::move(model)), m_recognizer(std::move(recognizer)),
      m_fallback(std::move(fallback))
{
}

EngineResult<Evaluation> CtcSpeechScorer::evaluate(const std::vector<std::int16_t> &pcm16kMono,
                                                   const std::string &reference)
{
    if (!m_model->usable() && m_fallback) {
        return m_fallback->evaluate(pcm16kMono, reference);
    }
    EngineResult<Detailed> detailed = evaluateInDetail(pcm16kMono, reference);
    if (!detailed.ok) {
        return EngineResult<Evaluation>::failure(std::move(detailed.error));
    }
    return EngineResult<Evaluation>::success(std::move(detailed.value.evaluation));
}

EngineResult<CtcSpeechScorer::Detailed>
CtcSpeechScorer::evaluateInDetail(const std::vector<std::int16_t> &pcm16kMono,
                                  const std::string &reference)
{
    using Result = EngineResult<Detailed>;
    if (const std::string problem = recordingProblem(pcm16kMono); !problem.empty()) {
        return Result::failure(problem);
    }
    const std::vector<ReferenceToken> tokens = referenceTokens(reference);
    std::vector<std::string> words;
    for (const ReferenceToken &token : tokens) {
        words.insert(words.end(), token.spoken.begin(), token.spoken.end());
    }
    if (words.empty()) {
        return Result::failure("the reference sentence has no English words");
    }
    if (words.size() > kMaxReferenceWords) {
        return Result::failure("reference sentence too long: at most " +
                               std::to_string(kMaxReferenceWords) + " words");
    }
    if (!m_model->usable()) {
        return Result::failure("the speech scoring model cannot be loaded");
    }

    Detailed detailed;
    const SpeechActivity activity = speechActivity(pcm16kMono);
    if (!activity.hasSpeech()) {
        // Silence or steady noise: nothing was read.
        detailed.evaluation.displayText =
            evaluationMarkup(tokens, std::vector<WordScore>(words.size()));
        for (const std::string &word : words) {
            detailed.words.push_back({word, {}, 0, 0, -1, -1, {}});
        }
        detailed.evaluation.words = writtenWords(tokens, detailed.words);
        return Result::success(std::move(detailed));
    }
    const std::vector<std::int16_t> speech =
        speechWithMargin(pcm16kMono, activity, SpeechActivity::kDecodingMarginFrames);

    // What was heard, beside the scoring (where no thread can be started,
    // after it).
    std::future<EngineResult<std::string>> heard;
    if (m_recognizer) {
        try {
            heard = std::async(std::launch::async,
                               [&] { return m_recognizer->recognize(speech, "en"); });
        } catch (const std::system_error &) {
        }
    }
    EngineResult<CtcPosteriors> posteriors = m_model->posteriors(speech);
    if (!posteriors.ok) {
        return Result::failure(posteriors.error);
    }
    std::vector<int> phones;
    phones.reserve(words.size());
    for (const std::string &word : words) {
        phones.push_back(phoneCount(word));
    }
    CtcReadingScores scores = scoreCtcReading(posteriors.value, words, phones,
                                              m_model->vocabulary(), m_model->framesPerSecond());
    if (m_recognizer) {
        EngineResult<std::string> text =
            heard.valid() ? heard.get() : m_recognizer->recognize(speech, "en");
        if (!text.ok) {
            return Result::failure(text.error);
        }
        // A word the recogniser heard as one of its variants ("sink" for
        // "think") has that error, however well its letters aligned.
        const std::vector<std::string> heardIssues = issuesHeard(words, text.value);
        for (std::size_t i = 0; i < heardIssues.size() && i < scores.words.size(); ++i) {
            WordReading &word = scores.words[i];
            if (!word.issue.empty() || heardIssues[i].empty()) {
                continue;
            }
            word.issue = heardIssues[i];
            word.score = std::min(word.score, kHighestFairWordScore);
            scores.scores.words[i] = {word.score, gradeOf(word.score)};
        }
        detailed.evaluation.text = std::move(text.value);
    }
    detailed.evaluation.total = scores.scores.total;
    detailed.evaluation.pron = scores.scores.pron;
    detailed.evaluation.flu = scores.scores.flu;
    detailed.evaluation.displayText = evaluationMarkup(tokens, scores.scores.words);
    detailed.evaluation.words = writtenWords(tokens, scores.words);
    detailed.words = std::move(scores.words);
    return Result::success(std::move(detailed));
}

} // namespace koutou
