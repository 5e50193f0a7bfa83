#pragma once

#include "CtcAlignment.h"

#include <string>
#include <vector>

namespace koutou {

// The errors Mandarin speakers typically make in English, each with a
// short tip in Chinese on how to make the sound.
struct PronunciationIssue
{
    const char *id;  // "th", "v_w", ...
    const char *tip; // in Chinese
};

const std::vector<PronunciationIssue> &pronunciationIssues();

// The little words that fluent speakers reduce ("the" said "d'", "to" said
// "t'").
bool isWeakFormWord(const std::string &word);
// The tip of an issue id; empty for an unknown id.
std::string tipOf(const std::string &issueId);

// One way a learner with an issue might say a word: its spelling in the
// letters of a letter model ("sink" for "think" with the th issue).
struct IssueVariant
{
    std::string issue;
    std::string spelling; // upper case
};

// The variants of a word (lower-case dictionary word) under each issue of
// the table that applies to its spelling.
std::vector<IssueVariant> issueVariants(const std::string &word);

// Which issue explains a word not read well: the alignment with that word
// spelt as each variant against the alignment as written (`target` with
// the word's letters at [first, last] of it, `writtenLikelihood` its log
// likelihood). An issue is named when its best variant gains at least
// kMinimumIssueGainPerLetter per letter of the word and explains at least
// kIssueShareOfFreedGain of what a freed word would (`freedLikelihood`);
// kWeakFormIssueShareOfFreedGain for the little words that fluent speakers
// reduce ("the", "to", "and"). Empty when none does.
std::string findIssue(const CtcPosteriors &posteriors, const std::vector<CtcTargetToken> &target,
                      std::size_t first, std::size_t last, double writtenLikelihood,
                      double freedLikelihood, const std::string &word,
                      const CtcVocabulary &vocabulary);

// The issues a recogniser's transcript shows: the words heard lined up with
// the reference words (lower case) by a word-level edit alignment; a
// reference word heard as one of its own variants ("think" heard as
// "sink") gets that variant's issue. One entry per reference word, "" where
// the transcript shows none.
std::vector<std::string> issuesHeard(const std::vector<std::string> &reference,
                                     const std::string &heard);

// Which reference words (lower case) the transcript heard as a near word:
// another word one or two letters away (or at most a third of them), as
// one sound said as another gives ("pig" heard as "big"), lined up as for
// issuesHeard. A word heard as an unrelated one (a name the recogniser does
// not know) is not, nor one left out of a transcript that stopped early.
std::vector<bool> heardAsANearWord(const std::vector<std::string> &reference,
                                   const std::string &heard);

inline constexpr double kMinimumIssueGainPerLetter = 0.5;
inline constexpr double kIssueShareOfFreedGain = 0.3;
inline constexpr double kWeakFormIssueShareOfFreedGain = 0.5;

} // namespace koutou
