#pragma once

#include "CtcAlignment.h"
#include "SoundSpans.h"

#include <string>
#include <vector>

namespace koutou {

// A letter model hears a word in a sentence as the sentence leads it to
// expect: "I sink it is fine" comes out "I THINK IT IS FINE", so a sound
// swapped for another leaves no trace in its posteriors. The same model on
// the word's own stretch of the recording, with little sound around it,
// hears what was said ("SINK"). These are the word's sounds scored there.

// The phones (ARPAbet, without stress) a learner often says in place of a
// phone: "TH": "S", "T", "F", "D", "Z"; "L": "R", "N"; "IY": "IH" …; none
// for a phone with no usual confusion.
const std::vector<std::string> &confusablePhones(const std::string &phone);

// The usual letters of a phone's confusable phones, leaving out the
// letters the word has there (`letters`): for "TH" "s", "t", "f", "d", "z".
std::vector<std::string> confusableSpellings(const std::string &phone, const std::string &letters);

struct WordHeardAlone
{
    bool ok = false;
    // The stretch as the word between any speech before and after it.
    std::vector<CtcTargetToken> target; // the word's letters at [1, target.size() - 2]
    double writtenLikelihood = 0;
    double freedLikelihood = 0; // the stretch as any speech at all
    // Per sound (the spans given), the written word's log likelihood over
    // its best competitor: the same word with the sound's letters said as
    // any other letters or as each of their confusable spellings.
    std::vector<double> soundMargins;
    // The same against the confusable spellings alone (infinite where the sound has none).
    std::vector<double> confusableMargins;
};

// The word (lower case) and its sounds' letter spans with their phones
// (one per span, "" for none) on the posteriors of its stretch heard alone.
WordHeardAlone hearWordAlone(const CtcPosteriors &alone, const std::string &word,
                             const std::vector<LetterSpan> &spans,
                             const std::vector<std::string> &phones,
                             const CtcVocabulary &vocabulary);

// A sound's score (0..100) from its margins heard alone: poor (below 45)
// when a confusable consonant beats it by kAloneConfusionPoorMargin or
// more, or any other speech by kAloneFreePoorMargin or more; full
// kAloneMarginWidth above them. Vowels (by their phone, else their first
// letter) are scored on the second only: a letter model spells a vowel
// in many ways, and its confusions were no surer sign of a wrong vowel than
// of a right one.
int soundScoreHeardAlone(double margin, double confusableMargin, const std::string &phone,
                         const std::string &letters);
inline constexpr double kAloneConfusionPoorMargin = -4.0;
inline constexpr double kAloneFreePoorMargin = -12.0;
inline constexpr double kAloneMarginWidth = 4.0;

} // namespace koutou
