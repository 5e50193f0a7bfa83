#include "CtcSpeechScorer.h"

#include "EvaluationMarkup.h"
#include "LetterToSound.h"
#include "PronunciationIssues.h"
#include "RecordingLimits.h"
#include "ReferenceText.h"
#include "SpeechActivity.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <future>
#include <sstream>
#include <system_error>
#include <thread>

namespace koutou {

namespace {

// A sound's margin below which it is not clearly said right (its score 63).
constexpr double kUnsureSoundMargin = -8.0;
constexpr int kHighestPoorScore = 44;
// The sound heard around a word's stretch when it is heard alone: enough
// for its first and last sounds, too little for the sentence to lead the
// model.
constexpr int kAloneMarginFrames = 8;
// The quiet put before and after it (a stretch cut out of its sentence
// was heard worse without).
constexpr int kAloneQuietFrames = 10;

std::vector<std::string> phonesOf(const std::string &word)
{
    std::istringstream in(letterToSound(word));
    std::vector<std::string> phones;
    for (std::string phone; in >> phone;) {
        phones.push_back(phone);
    }
    return phones;
}

// The sounds of a written word read as one dictionary word spelt the same
// (up to case), in the written word's letters; none for a word read
// otherwise ("7th" read "seventh").
std::vector<SoundScore> writtenSounds(const std::string &written, const WordReading &spoken)
{
    std::vector<SoundScore> sounds;
    if (written.size() != spoken.word.size()) {
        return sounds;
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(written[i])) !=
            std::tolower(static_cast<unsigned char>(spoken.word[i]))) {
            return sounds;
        }
    }
    for (const SoundReading &sound : spoken.sounds) {
        sounds.push_back({written.substr(sound.letters.first, sound.letters.count), sound.score});
    }
    return sounds;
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
        if (token.spoken.size() == 1 && next >= 1 && next <= spoken.size()) {
            word.sounds = writtenSounds(token.word, spoken[next - 1]);
        }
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

std::string CtcSpeechScorer::readReference(const std::string &reference,
                                           std::vector<ReferenceToken> *tokens,
                                           std::vector<std::string> *words)
{
    *tokens = referenceTokens(reference);
    words->clear();
    for (const ReferenceToken &token : *tokens) {
        words->insert(words->end(), token.spoken.begin(), token.spoken.end());
    }
    if (words->empty()) {
        return "the reference sentence has no English words";
    }
    if (words->size() > kMaxReferenceWords) {
        return "reference sentence too long: at most " + std::to_string(kMaxReferenceWords) +
               " words";
    }
    return {};
}

EngineResult<CtcSpeechScorer::Detailed>
CtcSpeechScorer::evaluateInDetail(const std::vector<std::int16_t> &pcm16kMono,
                                  const std::string &reference)
{
    using Result = EngineResult<Detailed>;
    if (const std::string problem = recordingProblem(pcm16kMono); !problem.empty()) {
        return Result::failure(problem);
    }
    std::vector<ReferenceToken> tokens;
    std::vector<std::string> words;
    if (const std::string problem = readReference(reference, &tokens, &words); !problem.empty()) {
        return Result::failure(problem);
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
            detailed.words.push_back({word, {}, {}, 0, 0, -1, -1, {}});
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
    if (!m_recognizer) {
        return scoreReading(speech, tokens, words, posteriors.value, nullptr);
    }
    EngineResult<std::string> text =
        heard.valid() ? heard.get() : m_recognizer->recognize(speech, "en");
    return scoreReading(speech, tokens, words, posteriors.value, &text);
}

EngineResult<Evaluation> CtcSpeechScorer::evaluateSaid(const std::vector<std::int16_t> &pcm16kMono,
                                                       SpeechRecognizer *recognizer,
                                                       const std::string &unheardReference)
{
    if (!recognizer || !m_model->usable() || !recordingProblem(pcm16kMono).empty()) {
        return SpeechScorer::evaluateSaid(pcm16kMono, recognizer, unheardReference);
    }
    const SpeechActivity activity = speechActivity(pcm16kMono);
    if (!activity.hasSpeech()) {
        return SpeechScorer::evaluateSaid(pcm16kMono, recognizer, unheardReference);
    }
    const std::vector<std::int16_t> speech =
        speechWithMargin(pcm16kMono, activity, SpeechActivity::kDecodingMarginFrames);
    // The whole recording is heard, as a recognition alone would hear it.
    std::future<EngineResult<std::string>> heard;
    try {
        heard = std::async(std::launch::async,
                           [&] { return recognizer->recognize(pcm16kMono, "English"); });
    } catch (const std::system_error &) {
        return SpeechScorer::evaluateSaid(pcm16kMono, recognizer, unheardReference);
    }
    EngineResult<CtcPosteriors> posteriors = m_model->posteriors(speech);
    EngineResult<std::string> said = heard.get();
    if (!posteriors.ok) {
        return EngineResult<Evaluation>::failure(posteriors.error);
    }
    if (!said.ok || said.value.empty()) {
        // Nothing heard: scored against the other reference, as evaluate() does.
        return evaluate(pcm16kMono, unheardReference);
    }
    std::vector<ReferenceToken> tokens;
    std::vector<std::string> words;
    if (const std::string problem = readReference(said.value, &tokens, &words); !problem.empty()) {
        return EngineResult<Evaluation>::failure(problem);
    }
    EngineResult<Detailed> detailed = scoreReading(speech, tokens, words, posteriors.value, &said);
    if (!detailed.ok) {
        return EngineResult<Evaluation>::failure(std::move(detailed.error));
    }
    return EngineResult<Evaluation>::success(std::move(detailed.value.evaluation));
}

EngineResult<CtcSpeechScorer::Detailed> CtcSpeechScorer::scoreReading(
    const std::vector<std::int16_t> &speech, const std::vector<ReferenceToken> &tokens,
    const std::vector<std::string> &words, const CtcPosteriors &posteriors,
    EngineResult<std::string> *heard) const
{
    using Result = EngineResult<Detailed>;
    Detailed detailed;
    std::vector<int> phones;
    std::vector<std::vector<LetterSpan>> sounds;
    std::vector<std::vector<std::string>> soundPhones(words.size());
    phones.reserve(words.size());
    sounds.reserve(words.size());
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::vector<std::string> wordPhones = phonesOf(words[w]);
        phones.push_back(static_cast<int>(wordPhones.size()));
        sounds.push_back(soundSpans(words[w], wordPhones, &soundPhones[w]));
    }
    // Each word's stretch with a little of the sound around it, heard
    // alone; the words at once.
    const auto hearAlone = [&](const std::vector<std::pair<int, int>> &frames) {
        const std::size_t samplesPerFrame =
            static_cast<std::size_t>(std::lround(16000.0 / m_model->framesPerSecond()));
        const auto hear = [&](std::pair<int, int> at) {
            if (at.first < 0 || at.second < at.first) {
                return CtcPosteriors{};
            }
            const std::size_t from =
                static_cast<std::size_t>(std::max(0, at.first - kAloneMarginFrames)) *
                samplesPerFrame;
            const std::size_t to = std::min(
                speech.size(),
                static_cast<std::size_t>(at.second + 1 + kAloneMarginFrames) * samplesPerFrame);
            if (from >= to) {
                return CtcPosteriors{};
            }
            // Between quiet, as a recording of the word alone would be.
            const std::size_t quiet = kAloneQuietFrames * samplesPerFrame;
            std::vector<std::int16_t> samples(quiet, 0);
            samples.insert(samples.end(), speech.begin() + long(from), speech.begin() + long(to));
            samples.insert(samples.end(), quiet, 0);
            EngineResult<CtcPosteriors> piece = m_model->posteriors(samples);
            if (!piece.ok) {
                return CtcPosteriors{};
            }
            // The frames of the stretch itself.
            CtcPosteriors &p = piece.value;
            if (p.frames <= 2 * kAloneQuietFrames) {
                return CtcPosteriors{};
            }
            const int keep = p.frames - 2 * kAloneQuietFrames;
            p.logProbs =
                std::vector<float>(p.logProbs.begin() + long(kAloneQuietFrames) * p.tokens,
                                   p.logProbs.begin() + long(kAloneQuietFrames + keep) * p.tokens);
            p.frames = keep;
            return std::move(p);
        };
        // A few words at a time, each on a thread of its own (where no
        // thread can be started, the rest on this one).
        std::vector<CtcPosteriors> alone(frames.size());
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t w = next++; w < frames.size(); w = next++) {
                alone[w] = hear(frames[w]);
            }
        };
        const std::size_t threads = std::min<std::size_t>(
            frames.size(), std::min(4u, std::max(1u, std::thread::hardware_concurrency() / 2)));
        std::vector<std::future<void>> running;
        for (std::size_t i = 1; i < threads; ++i) {
            try {
                running.push_back(std::async(std::launch::async, work));
            } catch (const std::system_error &) {
                break;
            }
        }
        work();
        for (auto &worker : running) {
            worker.get();
        }
        return alone;
    };
    CtcReadingScores scores =
        scoreCtcReading(posteriors, words, phones, m_model->vocabulary(),
                        m_model->framesPerSecond(), sounds, hearAlone, soundPhones);
    if (heard) {
        EngineResult<std::string> &text = *heard;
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
        // A word the recogniser heard as a near word ("big" for "pig"),
        // whose worst sound was not clearly said right either, was said
        // wrongly.
        const std::vector<bool> heardOtherwise = heardAsANearWord(words, text.value);
        for (std::size_t i = 0; i < heardOtherwise.size() && i < scores.words.size(); ++i) {
            WordReading &word = scores.words[i];
            double worstMargin = kSoundMarginFull;
            for (const SoundReading &sound : word.sounds) {
                worstMargin = std::min(worstMargin, sound.margin);
            }
            if (heardOtherwise[i] && worstMargin < kUnsureSoundMargin) {
                word.score = std::min(word.score, kHighestPoorScore);
                scores.scores.words[i] = {word.score, gradeOf(word.score)};
            }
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
