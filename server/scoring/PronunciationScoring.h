#pragma once

#include "SphinxDecoder.h"

#include <string>
#include <vector>

namespace koutou {

enum class WordGrade
{
    Good,
    Fair,
    Poor
};

// The score of one reference word, 0..100, and its grade.
struct WordScore
{
    int score = 0;
    WordGrade grade = WordGrade::Poor;
};

struct PronunciationScores
{
    std::vector<WordScore> words; // one per spoken reference word
    int pron = 0;
    int flu = 0;
    int total = 0;
};

// What the decoder found for a reading of the reference words.
struct ReadingEvidence
{
    std::vector<std::string> words;       // the spoken reference words, in order
    std::vector<int> phonesPerWord;       // from the dictionary
    std::vector<SphinxSegment> alignment; // forced alignment (words, gb_ phones, <sil>)
    std::vector<SphinxSegment> phoneLoop; // free phone loop over the same audio
    std::vector<std::string> recognised;  // the language model's words
    // Per word, whether it is in the recognition vocabulary; empty: all are.
    std::vector<bool> hearable;
};

// Which reference words the recognised words contain, in order (longest
// common subsequence; spelling variants one letter apart count as the same
// word: "colour", "color").
std::vector<bool> recognisedInOrder(const std::vector<std::string> &reference,
                                    const std::vector<std::string> &recognised);

// Pronunciation: per word, the goodness of pronunciation (the aligned
// word's acoustic score against the free phone loop's over the same frames,
// per frame) blended with whether recognition heard the word (a word
// recognition cannot hear, being outside its vocabulary, is judged by the
// acoustics alone); words the alignment skipped or replaced by garbage
// score low. pron is the phone-
// weighted mean. Fluency: the speaking rate (phones per second of speech)
// less long pauses between words, times the share of words really read
// (a word counts fully from a score of 60). total
// weighs pronunciation 7 to fluency 3.
PronunciationScores scorePronunciation(const ReadingEvidence &evidence);

WordGrade gradeOf(int score);

} // namespace koutou
