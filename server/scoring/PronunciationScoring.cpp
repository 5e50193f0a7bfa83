/*
 * Turns the evidence of one reading into word scores, a pronunciation score, a fluency score and a
 * total. scorePronunciation places the aligned segments on the reference words, finds which words
 * recognition heard, and blends the two into a score per word. Those scores feed the
 * phone-weighted mean and, with the word timings, readingFluency. The working vectors run
 * parallel, one entry per reference word, so evidence.phonesPerWord must be at least as long as
 * evidence.words.
 */
#include "PronunciationScoring.h"

#include "ReadingFluency.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace koutou {

namespace {

// Goodness of pronunciation per frame: at kGopFull or above a word scores
// 100, at kGopZero or below 0 (acoustic score units of pocketsphinx).
constexpr double kGopFull = -6.0;
// The 19 units between the two bounds map linearly to 0..100: a gop of -15.5 gives 50.
constexpr double kGopZero = -25.0;
constexpr double kAcousticWeight = 0.7;  // the rest: recognition heard the word
// Below the Fair bound of 45, so such a word is graded Poor, yet it counts half (30 of 60) towards
// the fluency coverage.
constexpr double kRecognisedOnly = 30.0; // a word recognised but not aligned

// Fluency takes the remaining 0.3: pron 80 and flu 50 give 56 + 15 = 71.
constexpr double kPronWeight = 0.7;

bool isGarbage(const std::string &word)
{
    // A search limited to position 0 can match only at the start, which makes this a prefix test.
    return word.rfind(SphinxDecoder::kGarbagePrefix, 0) == 0;
}

bool isSilence(const std::string &word)
{
    // Testing for empty first keeps front() from being called on an empty string.
    return word.empty() || word.front() == '<' || word.front() == '[' || word.front() == '+';
}

int clampScore(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 100.0)));
}

struct AlignedWord
{
    bool aligned = false;
    int startFrame = 0;
    int endFrame = 0;
    // Mean score per frame relative to the phone loop; higher is better.
    double gop = 0;
};

std::vector<AlignedWord> alignedWords(const ReadingEvidence &evidence)
{
    // The phone loop's acoustic score spread evenly over its frames.
    int lastFrame = 0;
    for (const SphinxSegment &s : evidence.phoneLoop) {
        lastFrame = std::max(lastFrame, s.endFrame);
    }
    // Aligned segments count too, so a word ending after the phone loop still indexes inside
    // loopPerFrame.
    for (const SphinxSegment &s : evidence.alignment) {
        lastFrame = std::max(lastFrame, s.endFrame);
    }
    // One more than lastFrame because end frames are inclusive; frames outside the phone loop stay
    // 0.
    std::vector<double> loopPerFrame(static_cast<std::size_t>(lastFrame) + 1, 0.0);
    for (const SphinxSegment &s : evidence.phoneLoop) {
        for (int f = std::max(s.startFrame, 0); f <= s.endFrame; ++f) {
            loopPerFrame[static_cast<std::size_t>(f)] = double(s.acoustic) / s.frames();
        }
    }

    std::vector<AlignedWord> words(evidence.words.size());
    std::size_t next = 0;
    for (const SphinxSegment &s : evidence.alignment) {
        if (isGarbage(s.word) || isSilence(s.word) || s.frames() <= 0) {
            continue;
        }
        // The grammar keeps the reference order; skipped words are passed.
        std::size_t index = next;
        // Searching from next sends a repeated word to its next occurrence: in "the cat the dog"
        // the second "the" lands on index 2.
        while (index < evidence.words.size() && evidence.words[index] != s.word) {
            ++index;
        }
        if (index >= evidence.words.size()) {
            // next stays put, so one unmatched segment does not stop later ones from matching.
            continue;
        }
        double loop = 0;
        for (int f = std::max(s.startFrame, 0); f <= s.endFrame; ++f) {
            loop += loopPerFrame[static_cast<std::size_t>(f)];
        }
        // An acoustic score of -300 over 20 frames against a loop sum of -100 gives a gop of -10.
        words[index] = {true, s.startFrame, s.endFrame, (s.acoustic - loop) / s.frames()};
        next = index + 1;
    }
    return words;
}

// words: the alignment; scores: each word's pronunciation score.
int fluency(const ReadingEvidence &evidence, const std::vector<AlignedWord> &words,
            const std::vector<double> &scores)
{
    std::vector<TimedWord> timed(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Unaligned words keep frames of -1, which readingFluency takes as not found, though their
        // score still enters its coverage.
        if (words[i].aligned) {
            timed[i].firstFrame = words[i].startFrame;
            timed[i].lastFrame = words[i].endFrame;
        }
        timed[i].phones = evidence.phonesPerWord[i];
        timed[i].score = scores[i];
    }
    return readingFluency(timed, SphinxDecoder::kFramesPerSecond);
}

// The same word, or a spelling variant of it ("colour", "color"): words of
// four letters or more one edit apart.
bool sameWord(const std::string &a, const std::string &b)
{
    if (a == b) {
        return true;
    }
    // Lengths two or more apart already need two edits; the smaller size is subtracted from the
    // larger because size_t cannot go negative.
    if (a.size() < 4 || b.size() < 4 ||
        (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > 1) {
        return false;
    }
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        }
        std::swap(previous, current);
    }
    // The last swap left the final row of the edit distances in previous.
    return previous[b.size()] <= 1;
}

} // namespace

WordGrade gradeOf(int score)
{
    if (score >= 70) {
        return WordGrade::Good;
    }
    return score >= 45 ? WordGrade::Fair : WordGrade::Poor;
}

std::vector<bool> recognisedInOrder(const std::vector<std::string> &reference,
                                    const std::vector<std::string> &recognised)
{
    const std::size_t n = reference.size();
    const std::size_t m = recognised.size();
    // length[i][j] is the longest match between the words from reference i and recognised j
    // onwards. The extra zero row and column stand for an exhausted list, so the table fills from
    // the back.
    std::vector<std::vector<int>> length(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            length[i][j] = sameWord(reference[i], recognised[j])
                               ? length[i + 1][j + 1] + 1
                               : std::max(length[i + 1][j], length[i][j + 1]);
        }
    }
    std::vector<bool> found(n, false);
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        // Taking a match at once never shortens the whole; otherwise the walk follows the longer
        // remainder, passing the reference word on a tie.
        if (sameWord(reference[i], recognised[j])) {
            found[i] = true;
            ++i;
            ++j;
        } else if (length[i + 1][j] >= length[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return found;
}

PronunciationScores scorePronunciation(const ReadingEvidence &evidence)
{
    PronunciationScores scores;
    const std::vector<AlignedWord> words = alignedWords(evidence);
    const std::vector<bool> heard = recognisedInOrder(evidence.words, evidence.recognised);
    double weighted = 0;
    int weights = 0;
    std::vector<double> wordScores;
    for (std::size_t i = 0; i < words.size(); ++i) {
        double score = 0;
        if (words[i].aligned) {
            const double acoustic =
                100.0 * std::clamp((words[i].gop - kGopZero) / (kGopFull - kGopZero), 0.0, 1.0);
            // Words beyond the end of the hearable list count as hearable.
            const bool hearable = i >= evidence.hearable.size() || evidence.hearable[i];
            // With an acoustic score of 50, a heard word gets 35 + 30 = 65, an unheard one 35, and
            // one outside the vocabulary 50.
            score = hearable ? kAcousticWeight * acoustic +
                                   (1.0 - kAcousticWeight) * (heard[i] ? 100.0 : 0.0)
                             : acoustic;
        } else if (heard[i]) {
            score = kRecognisedOnly;
        }
        // The mean and fluency use the unrounded score, the grade the rounded one: 69.6 becomes 70
        // and Good.
        wordScores.push_back(score);
        const int rounded = clampScore(score);
        scores.words.push_back({rounded, gradeOf(rounded)});
        // At least 1, so that a word listed with no phones still counts.
        const int weight = std::max(evidence.phonesPerWord[i], 1);
        weighted += weight * score;
        weights += weight;
    }
    scores.pron = weights > 0 ? clampScore(weighted / weights) : 0;
    scores.flu = fluency(evidence, words, wordScores);
    scores.total = clampScore(kPronWeight * scores.pron + (1.0 - kPronWeight) * scores.flu);
    return scores;
}

} // namespace koutou
