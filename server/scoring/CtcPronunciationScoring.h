#pragma once

#include "CtcAlignment.h"
#include "PronunciationScoring.h"
#include "SoundSpans.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace koutou {

// One letter of a reference word as the alignment found it.
struct LetterScore
{
    char letter = 0;     // lower case
    double gop = 0;      // path cost per letter (0 best, negative worse)
    int score = 0;       // 0..100
    int firstFrame = -1; // where it is emitted; -1: not aligned
    int lastFrame = -1;
};

// One sound of a reference word: the letters that spell it and how well the
// sound was said against its best competitor: the same reading with these
// letters freed to be any other speech (other letters, or none).
struct SoundReading
{
    LetterSpan letters; // of the word as given
    double margin = 0;  // log likelihood of the reading over its competitor's
    int score = 0;      // 0..100
    // The same on the word's stretch heard alone (see SoundsHeardAlone.h),
    // when it was.
    bool heardAlone = false;
    double aloneMargin = 0;
    double aloneConfusableMargin = 0; // against the confusable spellings only
};

// One reference word: its letters' scores and its own, and where it was read.
struct WordReading
{
    std::string word;
    std::vector<LetterScore> letters; // the word's letters that the model spells
    std::vector<SoundReading> sounds; // covering the word's letters in order
    double gop = 0;
    int score = 0;
    int firstFrame = -1; // -1: not aligned
    int lastFrame = -1;
    std::string issue; // the typical error found in a word not read well (see findIssue)
};

struct CtcReadingScores
{
    PronunciationScores scores; // per word, pron, flu, total
    std::vector<WordReading> words;
};

// Goodness of pronunciation (log likelihood lost per letter, 0 or
// negative) as a 0..100 score: full at kGopFull or better, 0 at kGopZero
// or worse.
int letterGopScore(double gop);

// The best score of a word with a sound said wrongly: fair at best.
inline constexpr int kHighestFairWordScore = 69;

// A sound's margin over its best competitor as a 0..100 score: full at
// kSoundMarginFull or more, 0 at kSoundMarginZero or less.
int soundMarginScore(double margin);
inline constexpr double kSoundMarginFull = -3.4;
inline constexpr double kSoundMarginZero = -15.4;

// A word's score under its worst sound: no higher than that sound's score,
// so that one sound clearly said wrongly makes the word poor however well
// its other letters went.
int scoreUnderWorstSound(int wordScore, const std::vector<SoundReading> &sounds);

// The posteriors of each word's stretch of the recording heard alone, given
// the frames [first, last] the alignment put each word on ({-1, -1}: not
// aligned): one per word, without frames for a word not heard alone.
using HearWordsAlone =
    std::function<std::vector<CtcPosteriors>(const std::vector<std::pair<int, int>> &)>;

// Scores a reading of the reference words (lower-case dictionary words, in
// order) from a letter CTC model's posteriors: the words are spelt in the
// model's letters with optional separators before, between and after them
// and force-aligned.
// - A letter scores its path cost over its stretch.
// - A word scores the alignment against the best competing path, the same
//   alignment with the word's letters freed to be any speech (per letter).
// - Each sound of a word (`soundsPerWord`: letter spans of each word, one
//   span per letter where absent) scores the alignment's margin over the
//   same alignment with the sound's letters freed to be any other speech;
//   the word scores no higher than its worst sound (scoreUnderWorstSound;
//   a little word that fluent speakers reduce, such as "the", no lower
//   than fair for it).
// - With `hearAlone`, each word's stretch (but a little word's) is heard
//   again alone and each
//   sound scored there too (hearWordAlone): a sound scores no higher than
//   it does alone, and a word poor only there has its typical error looked
//   for there (`phonesOfSounds`: the phone of each sound, for its
//   confusions).
// - A word not read well (not good, or with a poor letter) is checked for
//   the typical errors of Mandarin speakers (findIssue); a word with such
//   an error scores fair at best.
// - pron is the letter-weighted mean of the words, a poor word weighing
//   twice; fluency is the speaking rate (phones per second of speech;
//   phonesPerWord from the dictionary) less long pauses between words, times
//   the share of words really read; total weighs pronunciation 7 to
//   fluency 3.
// A recording too short for the reference scores 0.
CtcReadingScores scoreCtcReading(const CtcPosteriors &posteriors,
                                 const std::vector<std::string> &words,
                                 const std::vector<int> &phonesPerWord,
                                 const CtcVocabulary &vocabulary, double framesPerSecond,
                                 const std::vector<std::vector<LetterSpan>> &soundsPerWord = {},
                                 const HearWordsAlone &hearAlone = {},
                                 const std::vector<std::vector<std::string>> &phonesOfSounds = {});

} // namespace koutou
