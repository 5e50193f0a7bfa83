#include "CtcPronunciationScoring.h"

#include "PronunciationIssues.h"
#include "ReadingFluency.h"
#include "SoundsHeardAlone.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

namespace koutou {

namespace {

constexpr double kGopFull = -0.5;
constexpr double kGopZero = -6.0;

constexpr double kPronWeight = 0.7;
constexpr int kLowestFairSoundScore = 45;

int clampScore(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 100.0)));
}

int fluency(const std::vector<WordReading> &words, const std::vector<int> &phonesPerWord,
            double framesPerSecond)
{
    std::vector<TimedWord> timed(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        timed[i].firstFrame = words[i].firstFrame;
        timed[i].lastFrame = words[i].lastFrame;
        timed[i].phones = i < phonesPerWord.size() ? std::max(phonesPerWord[i], 1) : 1;
        timed[i].score = words[i].score;
    }
    return readingFluency(timed, framesPerSecond);
}

} // namespace

int letterGopScore(double gop)
{
    return clampScore(100.0 * (gop - kGopZero) / (kGopFull - kGopZero));
}

int soundMarginScore(double margin)
{
    return clampScore(100.0 * (margin - kSoundMarginZero) / (kSoundMarginFull - kSoundMarginZero));
}

int scoreUnderWorstSound(int wordScore, const std::vector<SoundReading> &sounds)
{
    for (const SoundReading &sound : sounds) {
        wordScore = std::min(wordScore, sound.score);
    }
    return wordScore;
}

CtcReadingScores scoreCtcReading(const CtcPosteriors &posteriors,
                                 const std::vector<std::string> &words,
                                 const std::vector<int> &phonesPerWord,
                                 const CtcVocabulary &vocabulary, double framesPerSecond,
                                 const std::vector<std::vector<LetterSpan>> &soundsPerWord,
                                 const HearWordsAlone &hearAlone,
                                 const std::vector<std::vector<std::string>> &phonesOfSounds)
{
    CtcReadingScores result;
    // Per word, the target index of each of its characters (npos: not spelt).
    std::vector<std::vector<std::size_t>> targetOfChar(words.size());
    // The target: each word's letters, an optional separator between words.
    std::vector<CtcTargetToken> target;
    std::vector<std::pair<std::size_t, std::size_t>> letterAt; // target index -> word, letter
    std::vector<std::size_t> targetIndex;
    for (std::size_t w = 0; w < words.size(); ++w) {
        WordReading reading;
        reading.word = words[w];
        bool spelt = false;
        targetOfChar[w].assign(words[w].size(), std::string::npos);
        for (std::size_t at = 0; at < words[w].size(); ++at) {
            const char c = words[w][at];
            const int token = vocabulary.tokenOf(c);
            if (token < 0) {
                continue;
            }
            if (!spelt && vocabulary.separator >= 0) {
                target.push_back({vocabulary.separator, true});
                letterAt.emplace_back(words.size(), 0);
            }
            spelt = true;
            LetterScore letter;
            letter.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            letterAt.emplace_back(w, reading.letters.size());
            reading.letters.push_back(letter);
            targetOfChar[w][at] = target.size();
            target.push_back({token, false});
        }
        result.words.push_back(std::move(reading));
    }
    // The model ends a reading with a separator, as it starts each word.
    if (!target.empty() && vocabulary.separator >= 0) {
        target.push_back({vocabulary.separator, true});
        letterAt.emplace_back(words.size(), 0);
    }

    const CtcAlignment alignment =
        target.empty() ? CtcAlignment{} : ctcForcedAlignment(posteriors, target, vocabulary.blank);
    for (std::size_t i = 0; alignment.ok && i < target.size(); ++i) {
        const auto [w, l] = letterAt[i];
        if (w >= result.words.size()) {
            continue; // a separator
        }
        const CtcAlignedToken &aligned = alignment.tokens[i];
        LetterScore &letter = result.words[w].letters[l];
        letter.gop = aligned.pathCost;
        letter.score = letterGopScore(letter.gop);
        letter.firstFrame = aligned.firstFrame;
        letter.lastFrame = aligned.lastFrame;
    }

    // The target with the letters of the given words each freed to be any
    // speech (`none` for no second word; separators belong to no word).
    const auto freedTarget = [&](std::size_t word, std::size_t alsoWord) {
        std::vector<CtcTargetToken> freed;
        std::size_t insertedFor = std::numeric_limits<std::size_t>::max();
        for (std::size_t i = 0; i < target.size(); ++i) {
            const std::size_t owner = letterAt[i].first;
            if (owner != word && owner != alsoWord) {
                freed.push_back(target[i]);
            } else if (insertedFor != owner) {
                freed.push_back({CtcTargetToken::kAny, true});
                insertedFor = owner;
            }
        }
        return freed;
    };
    const std::size_t none = std::numeric_limits<std::size_t>::max() - 1;

    // Each word against the best competing path: the same alignment with
    // this word's letters freed to be any speech, per letter.
    std::vector<double> freedLogLikelihood(result.words.size(), 0.0);
    std::vector<bool> freedOk(result.words.size(), false);
    for (std::size_t w = 0; alignment.ok && w < result.words.size(); ++w) {
        WordReading &word = result.words[w];
        if (word.letters.empty()) {
            continue;
        }
        const CtcAlignment free =
            ctcForcedAlignment(posteriors, freedTarget(w, none), vocabulary.blank);
        freedOk[w] = free.ok;
        freedLogLikelihood[w] = free.logLikelihood;
        word.gop = free.ok ? std::min(0.0, alignment.logLikelihood - free.logLikelihood) /
                                 word.letters.size()
                           : 0.0;
        word.score = letterGopScore(word.gop);
    }
    // A word said wrongly pulls its neighbours' paths out of place: freed,
    // a short neighbour also takes up some of the wrong word's sound and
    // seems to gain. With the worst word (when it is poor) freed in both
    // paths, the others are scored on what is left to explain.
    // The worst word is the poor one whose freeing gains the most in all
    // (not per letter: a short neighbour loses few nats, but per letter
    // as many as the wrong word).
    std::size_t worst = none;
    double worstGain = 0;
    for (std::size_t w = 0; w < result.words.size(); ++w) {
        const double gain = alignment.logLikelihood - freedLogLikelihood[w];
        if (freedOk[w] && gradeOf(result.words[w].score) == WordGrade::Poor &&
            (worst == none || gain < worstGain)) {
            worst = w;
            worstGain = gain;
        }
    }
    if (worst != none) {
        const CtcAlignment withoutWorst =
            ctcForcedAlignment(posteriors, freedTarget(worst, none), vocabulary.blank);
        for (std::size_t w = 0; withoutWorst.ok && w < result.words.size(); ++w) {
            WordReading &word = result.words[w];
            if (w == worst || !freedOk[w]) {
                continue;
            }
            const CtcAlignment both =
                ctcForcedAlignment(posteriors, freedTarget(worst, w), vocabulary.blank);
            if (!both.ok) {
                continue;
            }
            const double gop = std::min(0.0, withoutWorst.logLikelihood - both.logLikelihood) /
                               word.letters.size();
            if (letterGopScore(gop) > word.score) {
                word.gop = gop;
                word.score = letterGopScore(gop);
            }
        }
    }

    // Each sound against its best competitor: the alignment with the
    // sound's letters freed to be any other speech. Freed, a sound beside a
    // word said wrongly takes up some of that word's sound and seems to
    // lose much: with the worst word (when one is poor) freed in both
    // paths, the other words' sounds are scored on what is left to explain.
    struct FreedRange
    {
        std::size_t first;
        std::size_t last;
        std::uint64_t excluded; // tokens the freed stretch may not take
    };
    const auto freedRanges = [&](const std::vector<FreedRange> &ranges) {
        std::vector<CtcTargetToken> freed;
        for (std::size_t i = 0; i < target.size(); ++i) {
            const FreedRange *in = nullptr;
            for (const FreedRange &range : ranges) {
                in = i >= range.first && i <= range.last ? &range : in;
            }
            if (!in) {
                freed.push_back(target[i]);
            } else if (i == in->first) {
                freed.push_back({CtcTargetToken::kAny, true, in->excluded});
            }
        }
        return freed;
    };
    const auto wordRange = [&](std::size_t w) {
        std::pair<std::size_t, std::size_t> range{target.size(), 0};
        for (const std::size_t i : targetOfChar[w]) {
            if (i != std::string::npos) {
                range.first = std::min(range.first, i);
                range.second = std::max(range.second, i);
            }
        }
        return range;
    };
    const auto spanRange = [&](std::size_t w, const LetterSpan &span) {
        std::pair<std::size_t, std::size_t> range{target.size(), 0};
        for (std::size_t c = span.first; c < span.first + span.count && c < targetOfChar[w].size();
             ++c) {
            if (targetOfChar[w][c] != std::string::npos) {
                range.first = std::min(range.first, targetOfChar[w][c]);
                range.second = std::max(range.second, targetOfChar[w][c]);
            }
        }
        return range;
    };
    const auto scoreSounds = [&](std::size_t w, std::size_t alsoFreed, double baseline) {
        for (SoundReading &sound : result.words[w].sounds) {
            const auto [first, last] = spanRange(w, sound.letters);
            if (first > last) {
                continue; // no letter the model spells
            }
            std::uint64_t excluded = 0;
            for (std::size_t i = first; i <= last; ++i) {
                if (target[i].token >= 0 && target[i].token < 64) {
                    excluded |= std::uint64_t(1) << target[i].token;
                }
            }
            std::vector<FreedRange> ranges = {{first, last, excluded}};
            if (alsoFreed != none) {
                const auto [wordFirst, wordLast] = wordRange(alsoFreed);
                ranges.push_back({wordFirst, wordLast, 0});
            }
            const CtcAlignment freed =
                ctcForcedAlignment(posteriors, freedRanges(ranges), vocabulary.blank);
            if (!freed.ok) {
                continue;
            }
            const double margin = baseline - freed.logLikelihood;
            if (alsoFreed == none || margin > sound.margin) {
                sound.margin = margin;
                sound.score = soundMarginScore(margin);
            }
        }
    };
    for (std::size_t w = 0; alignment.ok && w < result.words.size(); ++w) {
        WordReading &word = result.words[w];
        if (word.letters.empty()) {
            continue;
        }
        std::vector<LetterSpan> spans =
            w < soundsPerWord.size() ? soundsPerWord[w] : std::vector<LetterSpan>{};
        if (spans.empty()) {
            spans = soundSpans(word.word, {});
        }
        for (const LetterSpan &span : spans) {
            word.sounds.push_back({span, kSoundMarginFull, 100});
        }
        scoreSounds(w, none, alignment.logLikelihood);
    }
    std::size_t worstSounding = none;
    double worstSoundingGain = 0;
    for (std::size_t w = 0; w < result.words.size(); ++w) {
        const int score = scoreUnderWorstSound(result.words[w].score, result.words[w].sounds);
        const double gain = alignment.logLikelihood - freedLogLikelihood[w];
        if (freedOk[w] && gradeOf(score) == WordGrade::Poor &&
            (worstSounding == none || gain < worstSoundingGain)) {
            worstSounding = w;
            worstSoundingGain = gain;
        }
    }
    if (worstSounding != none) {
        const auto [worstFirst, worstLast] = wordRange(worstSounding);
        const CtcAlignment withoutWorst = ctcForcedAlignment(
            posteriors, freedRanges({{worstFirst, worstLast, 0}}), vocabulary.blank);
        for (std::size_t w = 0; withoutWorst.ok && w < result.words.size(); ++w) {
            if (w != worstSounding && !result.words[w].letters.empty()) {
                scoreSounds(w, worstSounding, withoutWorst.logLikelihood);
            }
        }
    }

    // A word's score under its sounds (a little word's reduced sounds are
    // how fluent speakers say it: they make it fair at worst).
    const auto underItsSounds = [](const WordReading &word) {
        return isWeakFormWord(word.word)
                   ? std::min(word.score, std::max(scoreUnderWorstSound(100, word.sounds),
                                                   kLowestFairSoundScore))
                   : scoreUnderWorstSound(word.score, word.sounds);
    };
    // Each word's score as the sentence heard it.
    std::vector<int> inTheSentence;
    for (const WordReading &word : result.words) {
        inTheSentence.push_back(underItsSounds(word));
    }

    // Each word heard again on its own stretch, where the sentence does not
    // lead the model to hear the word it expects.
    const std::vector<std::string> noPhones;
    const auto phonesOfSound = [&](std::size_t w) -> const std::vector<std::string> & {
        return w < phonesOfSounds.size() ? phonesOfSounds[w] : noPhones;
    };
    std::vector<WordHeardAlone> alone(result.words.size());
    std::vector<CtcPosteriors> heard;
    if (alignment.ok && hearAlone) {
        // Not the little words: fair at worst whatever their sounds, they
        // would only cost time.
        std::vector<std::pair<int, int>> frames;
        for (const WordReading &word : result.words) {
            const bool heardAlone = !word.letters.empty() && !isWeakFormWord(word.word);
            frames.emplace_back(heardAlone ? word.letters.front().firstFrame : -1,
                                heardAlone ? word.letters.back().lastFrame : -1);
        }
        heard = hearAlone(frames);
        for (std::size_t w = 0; w < result.words.size() && w < heard.size(); ++w) {
            WordReading &word = result.words[w];
            if (heard[w].frames <= 0 || word.letters.empty()) {
                continue;
            }
            std::vector<LetterSpan> spans;
            for (const SoundReading &sound : word.sounds) {
                spans.push_back(sound.letters);
            }
            alone[w] = hearWordAlone(heard[w], word.word, spans, phonesOfSound(w), vocabulary);
            for (std::size_t s = 0; alone[w].ok && s < word.sounds.size(); ++s) {
                SoundReading &sound = word.sounds[s];
                sound.heardAlone = true;
                sound.aloneMargin = alone[w].soundMargins[s];
                sound.aloneConfusableMargin = alone[w].confusableMargins[s];
                const int aloneScore = soundScoreHeardAlone(
                    sound.aloneMargin, sound.aloneConfusableMargin,
                    s < phonesOfSound(w).size() ? phonesOfSound(w)[s] : std::string(),
                    word.word.substr(sound.letters.first, sound.letters.count));
                // A word the model cannot spell well in its sentence either
                // is spelt far from its sound (a name such as "Xiaoming"):
                // alone, where nothing leads the model to its spelling, it
                // is no sign of a wrong sound, and fair at worst.
                sound.score =
                    std::min(sound.score, gradeOf(inTheSentence[w]) == WordGrade::Good
                                              ? aloneScore
                                              : std::max(aloneScore, kLowestFairSoundScore));
            }
        }
    }

    double weighted = 0;
    int weights = 0;
    for (std::size_t w = 0; w < result.words.size(); ++w) {
        WordReading &word = result.words[w];
        if (alignment.ok && !word.letters.empty()) {
            word.score = underItsSounds(word);
            int worstLetter = 100;
            for (const LetterScore &letter : word.letters) {
                worstLetter = std::min(worstLetter, letter.score);
            }
            // The typical errors: looked for in the sentence where it heard
            // the word not read well, then, in a word poor only once heard
            // alone, on its stretch alone.
            const bool poorAlone = alone[w].ok && gradeOf(word.score) == WordGrade::Poor;
            if (freedOk[w] && (gradeOf(inTheSentence[w]) != WordGrade::Good ||
                               gradeOf(worstLetter) != WordGrade::Good || poorAlone)) {
                std::size_t first = target.size();
                std::size_t last = 0;
                for (std::size_t i = 0; i < target.size(); ++i) {
                    if (letterAt[i].first == w) {
                        first = std::min(first, i);
                        last = i;
                    }
                }
                if (gradeOf(inTheSentence[w]) != WordGrade::Good ||
                    gradeOf(worstLetter) != WordGrade::Good) {
                    word.issue = findIssue(posteriors, target, first, last, alignment.logLikelihood,
                                           freedLogLikelihood[w], word.word, vocabulary);
                }
                if (word.issue.empty() && poorAlone) {
                    word.issue = findIssue(heard[w], alone[w].target, 1, alone[w].target.size() - 2,
                                           alone[w].writtenLikelihood, alone[w].freedLikelihood,
                                           word.word, vocabulary);
                }
                // A word with a sound said wrongly is not read well, however
                // little its other letters lost.
                if (!word.issue.empty() && gradeOf(word.score) == WordGrade::Good) {
                    word.score = kHighestFairWordScore;
                }
            }
            word.firstFrame = word.letters.front().firstFrame;
            word.lastFrame = word.letters.back().lastFrame;
        }
        result.scores.words.push_back({word.score, gradeOf(word.score)});
        // A word read wrongly weighs twice: one swapped word must not leave
        // a sentence in the top band.
        const int weight = std::max<int>(static_cast<int>(word.letters.size()), 1) *
                           (gradeOf(word.score) == WordGrade::Poor ? 2 : 1);
        weighted += weight * word.score;
        weights += weight;
    }
    PronunciationScores &scores = result.scores;
    scores.pron = weights > 0 ? clampScore(weighted / weights) : 0;
    scores.flu = alignment.ok ? fluency(result.words, phonesPerWord, framesPerSecond) : 0;
    scores.total = clampScore(kPronWeight * scores.pron + (1.0 - kPronWeight) * scores.flu);
    return result;
}

} // namespace koutou
