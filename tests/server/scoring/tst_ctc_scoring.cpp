// Letter alignment, goodness of pronunciation and the typical errors found
// in a word, on small fixed posteriors: no model needed.
#include "CtcAlignment.h"
#include "CtcPronunciationScoring.h"
#include "PronunciationIssues.h"
#include "SoundSpans.h"
#include "SoundsHeardAlone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace koutou;

namespace {

// Tokens of the fixtures: 0 blank, 1 separator, 2.. the letters a, b, c, ...
constexpr int kBlank = 0;
constexpr int kSeparator = 1;
constexpr int kTokens = 2 + 26;

int tokenOf(char c)
{
    if (c == '_') {
        return kBlank;
    }
    if (c == '|') {
        return kSeparator;
    }
    return 2 + (c - 'a');
}

// Posteriors in which each frame is sure of one token: "_ab_|" is five
// frames; a frame's chosen token has probability `sure`, the others share
// the rest.
CtcPosteriors sureOf(const std::string &frames, double sure = 0.98)
{
    CtcPosteriors p;
    p.frames = static_cast<int>(frames.size());
    p.tokens = kTokens;
    const double rest = std::log((1.0 - sure) / (kTokens - 1));
    p.logProbs.assign(frames.size() * kTokens, static_cast<float>(rest));
    for (std::size_t t = 0; t < frames.size(); ++t) {
        p.logProbs[t * kTokens + tokenOf(frames[t])] = static_cast<float>(std::log(sure));
    }
    return p;
}

std::vector<CtcTargetToken> targetOf(const std::string &letters)
{
    std::vector<CtcTargetToken> target;
    for (const char c : letters) {
        target.push_back(c == '*' ? CtcTargetToken{CtcTargetToken::kAny, true}
                                  : CtcTargetToken{tokenOf(c), c == '|'});
    }
    return target;
}

CtcVocabulary vocabulary()
{
    CtcVocabulary v;
    v.blank = kBlank;
    v.separator = kSeparator;
    for (char c = 'A'; c <= 'Z'; ++c) {
        v.letterToken[static_cast<unsigned char>(c)] = tokenOf(static_cast<char>(c - 'A' + 'a'));
    }
    return v;
}

struct AlignmentCase
{
    const char *name;
    std::string frames; // what the posteriors say, frame by frame
    std::string target;
    bool ok;
    std::vector<int> firstFrames; // per target token; -1 passed over
    std::vector<int> lastFrames;
};

class CtcAlignmentTest : public testing::TestWithParam<AlignmentCase>
{
};

TEST_P(CtcAlignmentTest, FindsWhereEachTokenIsSpoken)
{
    const AlignmentCase &c = GetParam();
    const CtcAlignment a = ctcForcedAlignment(sureOf(c.frames), targetOf(c.target), kBlank);
    ASSERT_EQ(a.ok, c.ok);
    if (!c.ok) {
        return;
    }
    ASSERT_EQ(a.tokens.size(), c.target.size());
    for (std::size_t i = 0; i < c.target.size(); ++i) {
        EXPECT_EQ(a.tokens[i].firstFrame, c.firstFrames[i]) << "token " << i;
        EXPECT_EQ(a.tokens[i].lastFrame, c.lastFrames[i]) << "token " << i;
    }
    // The regions of the emitted tokens tile the frames in order.
    int next = 0;
    for (const CtcAlignedToken &t : a.tokens) {
        if (t.firstFrame < 0) {
            continue;
        }
        EXPECT_EQ(t.regionStart, next);
        EXPECT_LE(t.regionStart, t.firstFrame);
        EXPECT_GT(t.regionEnd, t.lastFrame);
        next = t.regionEnd;
    }
    EXPECT_EQ(next, static_cast<int>(c.frames.size()));
}

std::vector<AlignmentCase> alignmentCases()
{
    return {
        AlignmentCase{"plain", "_aa_b_", "ab", true, {1, 4}, {2, 4}},
        AlignmentCase{"no_blanks_at_all", "ab", "ab", true, {0, 1}, {0, 1}},
        // Two equal letters need a blank between them; "aa" held is one a.
        AlignmentCase{"double_letter", "_a_a_", "aa", true, {1, 3}, {1, 3}},
        AlignmentCase{"double_letter_too_short", "aa", "aa", false, {}, {}},
        AlignmentCase{"too_short", "a", "abc", false, {}, {}},
        // Optional separators: taken where the posteriors say so, passed
        // over where they do not, at the start, between words and at the end.
        AlignmentCase{"separator_spoken", "a_|_b", "a|b", true, {0, 2, 4}, {0, 2, 4}},
        AlignmentCase{"separator_passed", "a__b", "a|b", true, {0, -1, 3}, {0, -1, 3}},
        AlignmentCase{
            "separator_passed_between_equal_letters", "a_a", "a|a", true, {0, -1, 2}, {0, -1, 2}},
        AlignmentCase{
            "separators_around", "|a_b|", "|a|b|", true, {0, 1, -1, 3, 4}, {0, 1, -1, 3, 4}},
        AlignmentCase{"separators_around_passed",
                      "_ab_",
                      "|a|b|",
                      true,
                      {-1, 1, -1, 2, -1},
                      {-1, 1, -1, 2, -1}},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, CtcAlignmentTest, testing::ValuesIn(alignmentCases()),
                         [](const testing::TestParamInfo<AlignmentCase> &info) {
                             return std::string(info.param.name);
                         });

// The path cost: nothing where the best token of every frame is on the
// path, the loss against the best token where it is not.
TEST(CtcAlignment, PathCostIsTheLossAgainstTheBestTokenOfEachFrame)
{
    const CtcAlignment right = ctcForcedAlignment(sureOf("_a_b_"), targetOf("ab"), kBlank);
    ASSERT_TRUE(right.ok);
    for (const CtcAlignedToken &t : right.tokens) {
        EXPECT_NEAR(t.pathCost, 0.0, 1e-6);
    }
    // "c" said where "b" is read: one frame where the path must take b (or
    // a blank) instead of the sure c.
    const CtcPosteriors p = sureOf("_a_c_");
    const CtcAlignment wrong = ctcForcedAlignment(p, targetOf("ab"), kBlank);
    ASSERT_TRUE(wrong.ok);
    EXPECT_NEAR(wrong.tokens[0].pathCost, 0.0, 1e-6);
    const double loss = p.at(3, tokenOf('b')) - p.at(3, tokenOf('c'));
    EXPECT_NEAR(wrong.tokens[1].pathCost, loss, 1e-5);
    EXPECT_NEAR(wrong.logLikelihood, 4 * std::log(0.98) + p.at(3, tokenOf('b')), 1e-4);
}

// A freed stretch ("*") takes whatever is said: its path is the best one.
TEST(CtcAlignment, AFreedStretchTakesAnySpeech)
{
    const CtcPosteriors p = sureOf("a_xyz_b");
    const CtcAlignment freed = ctcForcedAlignment(p, targetOf("a*b"), kBlank);
    ASSERT_TRUE(freed.ok);
    EXPECT_NEAR(freed.logLikelihood, 7 * std::log(0.98), 1e-4);
    EXPECT_EQ(freed.tokens[0].firstFrame, 0);
    EXPECT_EQ(freed.tokens[2].firstFrame, 6);
    const CtcAlignment forced = ctcForcedAlignment(p, targetOf("acb"), kBlank);
    ASSERT_TRUE(forced.ok);
    EXPECT_LT(forced.logLikelihood, freed.logLikelihood - 7.0);
    // Nothing said where the freed stretch stands: it is passed over.
    EXPECT_NEAR(ctcForcedAlignment(sureOf("a_b"), targetOf("a*b"), kBlank).logLikelihood,
                3 * std::log(0.98), 1e-4);
}

TEST(CtcScoring, LetterScoresRunFromZeroToFull)
{
    EXPECT_EQ(letterGopScore(0.0), 100);
    EXPECT_EQ(letterGopScore(-0.5), 100);
    EXPECT_EQ(letterGopScore(-6.0), 0);
    EXPECT_EQ(letterGopScore(-40.0), 0);
    EXPECT_EQ(letterGopScore(-3.25), 50);
    EXPECT_GT(letterGopScore(-2.0), letterGopScore(-4.0));
}

struct ReadingCase
{
    const char *name;
    std::string frames;
    std::vector<std::string> words;
    std::vector<int> wordScores;
    int pron;
};

class CtcReadingTest : public testing::TestWithParam<ReadingCase>
{
};

// Word scores, pron as the letter-weighted mean, total = 0.7 pron + 0.3 flu.
TEST_P(CtcReadingTest, ScoresEachWordFromItsLetters)
{
    const ReadingCase &c = GetParam();
    const std::vector<int> phones(c.words.size(), 3);
    const CtcReadingScores r = scoreCtcReading(sureOf(c.frames), c.words, phones, vocabulary(), 50);
    ASSERT_EQ(r.words.size(), c.words.size());
    ASSERT_EQ(r.scores.words.size(), c.words.size());
    for (std::size_t i = 0; i < c.words.size(); ++i) {
        EXPECT_EQ(r.words[i].score, c.wordScores[i]) << c.words[i];
        EXPECT_EQ(r.scores.words[i].score, c.wordScores[i]);
        EXPECT_EQ(r.scores.words[i].grade, gradeOf(c.wordScores[i]));
        EXPECT_EQ(r.words[i].letters.size(), c.words[i].size());
    }
    EXPECT_EQ(r.scores.pron, c.pron);
    EXPECT_EQ(r.scores.total,
              static_cast<int>(std::lround(0.7 * r.scores.pron + 0.3 * r.scores.flu)));
}

std::vector<ReadingCase> readingCases()
{
    return {
        ReadingCase{"read_well", "__cat_|_is_|_ok__", {"cat", "is", "ok"}, {100, 100, 100}, 100},
        // "dog" spoken for "cat": three letters out of seven lost, weighing
        // twice as a poor word: 4 * 100 / (4 + 2 * 3).
        ReadingCase{
            "one_word_swapped", "__dog_|_is_|_ok__", {"cat", "is", "ok"}, {0, 100, 100}, 40},
        // "tea" for "coffee": too few frames for "coffee", whose path takes
        // frames of "of" — which was read right and must stay so:
        // (3 + 2) * 100 / (3 + 2 + 2 * 6).
        ReadingCase{"swapped_word_beside_a_short_one",
                    "__c_u_p_|_o_f_|_t_e_a__",
                    {"cup", "of", "coffee"},
                    {100, 100, 0},
                    29},
        ReadingCase{"nothing_read", "________________", {"cat", "is"}, {0, 0}, 0},
        ReadingCase{"too_short_for_the_words", "c", {"cat"}, {0}, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, CtcReadingTest, testing::ValuesIn(readingCases()),
                         [](const testing::TestParamInfo<ReadingCase> &info) {
                             return std::string(info.param.name);
                         });

// One wrong letter costs its word part of its score and is found.
TEST(CtcScoring, AWrongLetterIsFoundInItsWord)
{
    const CtcReadingScores r =
        scoreCtcReading(sureOf("__b_i_g_|_t_r_e_e__"), {"big", "tree"}, {3, 3}, vocabulary(), 50);
    const CtcReadingScores wrong =
        scoreCtcReading(sureOf("__b_i_g_|_t_l_e_e__"), {"big", "tree"}, {3, 3}, vocabulary(), 50);
    EXPECT_EQ(r.words[1].score, 100);
    EXPECT_LT(wrong.words[1].score, 100);
    EXPECT_EQ(wrong.words[0].score, 100);
    ASSERT_EQ(wrong.words[1].letters.size(), 4u);
    EXPECT_EQ(wrong.words[1].letters[0].score, 100);
    EXPECT_EQ(wrong.words[1].letters[1].score, 0); // the r said as l
    EXPECT_EQ(wrong.words[1].letters[1].letter, 'r');
    EXPECT_EQ(wrong.words[1].letters[2].score, 100);
    // Where each letter was found, in order.
    for (std::size_t i = 1; i < wrong.words[1].letters.size(); ++i) {
        EXPECT_GT(wrong.words[1].letters[i].firstFrame, wrong.words[1].letters[i - 1].lastFrame);
    }
}

// Fluency: the same reading with a long pause between its words is less
// fluent, and so is the same reading spread over ten times as long.
TEST(CtcScoring, PausesAndSlowReadingLowerTheFluency)
{
    const CtcVocabulary v = vocabulary();
    const std::vector<std::string> words = {"cat", "is", "ok"};
    const std::vector<int> phones = {3, 2, 2};
    const int brisk = scoreCtcReading(sureOf("_cat|is|ok_"), words, phones, v, 50).scores.flu;
    const int paused =
        scoreCtcReading(sureOf("_cat|______________________is|ok_"), words, phones, v, 50)
            .scores.flu;
    const int slow = scoreCtcReading(sureOf("_cat|is|ok_"), words, phones, v, 5).scores.flu;
    EXPECT_EQ(brisk, 100);
    EXPECT_LT(paused, brisk);
    EXPECT_LT(slow, brisk);
    EXPECT_GT(slow, 0);
}

} // namespace

namespace {

struct IssueCase
{
    const char *name;
    std::string said; // the letters the posteriors are sure of, one a frame, words split by "_|_"
    std::string word; // the reference word in the middle of "i WORD so"
    std::string issue;
};

// Frames that say each letter of `text` with blanks between, "|" between words.
std::string framesOf(const std::string &text)
{
    std::string frames = "__";
    for (const char c : text) {
        frames += c == ' ' ? std::string("_|_") : std::string(1, c) + "_";
    }
    return frames + "_";
}

class PronunciationIssueTest : public testing::TestWithParam<IssueCase>
{
};

// The class table: the reference word read with one typical error of
// Mandarin speakers is named by that error; a word read well, or replaced
// by an unrelated one, is named by none.
TEST_P(PronunciationIssueTest, NamesTheErrorOfAWordReadWrongly)
{
    const IssueCase &c = GetParam();
    const CtcReadingScores r = scoreCtcReading(sureOf(framesOf("i " + c.said + " so")),
                                               {"i", c.word, "so"}, {1, 3, 2}, vocabulary(), 50);
    ASSERT_EQ(r.words.size(), 3u);
    EXPECT_EQ(r.words[1].issue, c.issue) << c.word << " said as " << c.said;
    EXPECT_EQ(r.words[0].issue, "");
    EXPECT_EQ(r.words[2].issue, "");
    if (!c.issue.empty()) {
        EXPECT_NE(tipOf(c.issue), "");
        EXPECT_NE(gradeOf(r.words[1].score), WordGrade::Good);
    }
}

std::vector<IssueCase> issueCases()
{
    return {
        {"th_as_s", "sink", "think", "th"},
        {"th_as_z", "zis", "this", "th"},
        {"th_as_d", "dat", "that", "th"},
        {"th_as_f", "fin", "thin", "th"},
        {"v_as_w", "wery", "very", "v_w"},
        {"w_as_v", "vine", "wine", "w_v"},
        {"n_as_l", "light", "night", "l_n"},
        {"l_as_r", "right", "light", "l_r"},
        {"final_dropped", "goo", "good", "final_dropped"},
        {"vowel_added", "gooda", "good", "vowel_added"},
        {"long_i_short", "ship", "sheep", "long_short_i"},
        {"ae_as_e", "bed", "bad", "ae_e"},
        {"cluster_broken", "supeak", "speak", "cluster_broken"},
        {"cluster_broken_by_e", "sepeak", "speak", "cluster_broken"},
        {"every_r_as_l", "tomollow", "tomorrow", "l_r"},
        {"short_i_as_ea", "seat", "sit", "long_short_i"},
        // A final r left unsaid is how many accents say it, not an error.
        {"final_r_unsaid", "doo", "door", ""},
        {"read_well", "think", "think", ""},
        {"another_word", "dog", "cat", ""},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, PronunciationIssueTest, testing::ValuesIn(issueCases()),
                         [](const testing::TestParamInfo<IssueCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(PronunciationIssues, EveryIssueHasAChineseTip)
{
    for (const PronunciationIssue &issue : pronunciationIssues()) {
        const std::string tip = issue.tip;
        EXPECT_FALSE(tip.empty()) << issue.id;
        EXPECT_TRUE(std::any_of(tip.begin(), tip.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0xe4;
        })) << issue.id; // written in Chinese
    }
    EXPECT_EQ(tipOf("unknown"), "");
}

} // namespace

namespace {

// The recogniser's transcript as evidence: a reference word heard as one of
// its own variants names that variant's error, wherever the transcript adds,
// drops or changes other words; a word heard as an unrelated one names none.
TEST(PronunciationIssues, TheTranscriptNamesAWordHeardAsItsVariant)
{
    const std::vector<std::string> reference = {"i", "think", "so"};
    EXPECT_EQ(issuesHeard(reference, "I sink so."), (std::vector<std::string>{"", "th", ""}));
    EXPECT_EQ(issuesHeard(reference, "I think so."), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(issuesHeard(reference, "I drink so."), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(issuesHeard(reference, "Oh, I sink so, yes."),
              (std::vector<std::string>{"", "th", ""}));
    EXPECT_EQ(issuesHeard(reference, ""), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(issuesHeard({"it", "was", "a", "bad", "day"}, "It was a bed day!"),
              (std::vector<std::string>{"", "", "", "ae_e", ""}));
}

// Words heard as near words: a word with one sound changed is; a word
// left out of a transcript that stopped early is not, nor a name heard as
// unrelated words.
TEST(PronunciationIssues, TheTranscriptShowsWordsHeardAsNearWords)
{
    const std::vector<std::string> reference = {"the", "pig", "is", "pink"};
    EXPECT_EQ(heardAsANearWord(reference, "The big is pink."),
              (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(heardAsANearWord({"a", "sheep"}, "A ship"), (std::vector<bool>{false, true}));
    EXPECT_EQ(heardAsANearWord(reference, "The pig is pink."),
              (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(heardAsANearWord(reference, "The"), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(heardAsANearWord({"xiaoming", "went", "home"}, "Living went home"),
              (std::vector<bool>{false, false, false}));
    EXPECT_EQ(heardAsANearWord(reference, "Oh, the pig is pink"),
              (std::vector<bool>{false, false, false, false}));
}

} // namespace

namespace {

struct SpanCase
{
    const char *name;
    std::string word;
    std::string phones;     // ARPAbet, as the letter-to-sound rules give them
    std::string spans;      // the word cut at its sounds: "th|i|n|k"
    std::string spanPhones; // the phone of each span: "TH|IH|NG|K"
};

std::string spansText(const std::string &word, const std::vector<LetterSpan> &spans)
{
    std::string text;
    std::size_t next = 0;
    for (const LetterSpan &span : spans) {
        EXPECT_EQ(span.first, next) << word; // in order, without gaps or overlaps
        EXPECT_GT(span.count, 0u) << word;
        text += (text.empty() ? "" : "|") + word.substr(span.first, span.count);
        next = span.first + span.count;
    }
    EXPECT_EQ(next, word.size()) << word; // every letter covered
    return text;
}

class SoundSpanTest : public testing::TestWithParam<SpanCase>
{
};

TEST_P(SoundSpanTest, CutsAWordAtItsSounds)
{
    const SpanCase &c = GetParam();
    std::vector<std::string> phones;
    std::istringstream in(c.phones);
    for (std::string phone; in >> phone;) {
        phones.push_back(phone);
    }
    EXPECT_EQ(spansText(c.word, soundSpans(c.word, phones)), c.spans);
    std::vector<std::string> phoneOfSpan;
    const std::vector<LetterSpan> spans = soundSpans(c.word, phones, &phoneOfSpan);
    ASSERT_EQ(phoneOfSpan.size(), spans.size());
    std::string named;
    for (std::size_t i = 0; i < phoneOfSpan.size(); ++i) {
        named += (i == 0 ? "" : "|") + phoneOfSpan[i];
    }
    EXPECT_EQ(named, c.spanPhones);
}

std::vector<SpanCase> spanCases()
{
    return {
        {"digraphs", "think", "TH IH NG K", "th|i|n|k", "TH|IH|NG|K"},
        {"vowel_pair", "sheep", "SH IY P", "sh|ee|p", "SH|IY|P"},
        {"doubled_letters", "coffee", "K AA F IY", "c|o|ff|ee", "K|AA|F|IY"},
        {"silent_final_e", "make", "M EY K", "m|a|ke", "M|EY|K"},
        {"silent_first_letter", "knight", "N AY T", "kn|igh|t", "N|AY|T"},
        {"one_letter_two_phones", "box", "B AA K S", "b|o|x", "B|AA|S"},
        {"r_coloured_vowel", "bird", "B ER D", "b|ir|d", "B|ER|D"},
        {"w_of_one", "one", "W AH N", "o|ne", "AH|N"},
        {"stress_marks_and_case", "Light", "l ay1 t", "L|igh|t", "L|AY|T"},
        {"silent_letters_inside", "yacht", "Y AA T", "y|ach|t", "Y|AA|T"},
        {"no_phones", "abc", "", "a|b|c", "||"},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundSpanTest, testing::ValuesIn(spanCases()),
                         [](const testing::TestParamInfo<SpanCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

// A word follows its worst sound: one sound said as another makes the word
// poor however well its other letters went, and the sounds say which one.
TEST(CtcScoring, AWordFollowsItsWorstSound)
{
    const std::vector<std::string> words = {"i", "think", "so"};
    const std::vector<std::vector<LetterSpan>> sounds = {
        {{0, 1}}, {{0, 2}, {2, 1}, {3, 1}, {4, 1}}, {{0, 1}, {1, 1}}};
    const CtcReadingScores right =
        scoreCtcReading(sureOf(framesOf("i think so")), words, {1, 4, 2}, vocabulary(), 50, sounds);
    const CtcReadingScores wrong =
        scoreCtcReading(sureOf(framesOf("i sink so")), words, {1, 4, 2}, vocabulary(), 50, sounds);
    ASSERT_EQ(right.words[1].sounds.size(), 4u);
    ASSERT_EQ(wrong.words[1].sounds.size(), 4u);
    EXPECT_EQ(wrong.words[1].sounds[0].letters, (LetterSpan{0, 2}));
    for (const SoundReading &sound : right.words[1].sounds) {
        EXPECT_NE(gradeOf(sound.score), WordGrade::Poor) << "read right";
    }
    EXPECT_NE(gradeOf(right.words[1].score), WordGrade::Poor);
    // "th" said as "s": that sound poor, the word no better than it, its
    // other sounds as well said as in the right reading.
    const SoundReading &th = wrong.words[1].sounds[0];
    EXPECT_EQ(gradeOf(th.score), WordGrade::Poor);
    EXPECT_LE(wrong.words[1].score, th.score);
    EXPECT_EQ(gradeOf(wrong.words[1].score), WordGrade::Poor);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_GT(wrong.words[1].sounds[i].score, th.score + 20) << i;
    }
    // The words around it keep their sounds.
    EXPECT_EQ(wrong.words[0].score, right.words[0].score);
    EXPECT_EQ(wrong.words[2].score, right.words[2].score);

    // Without spans given, each letter is a sound of its own: "t" and "h"
    // each explain only half of the "s", and the word is not marked as
    // clearly as by its "th".
    const CtcReadingScores letters =
        scoreCtcReading(sureOf(framesOf("i sink so")), words, {1, 4, 2}, vocabulary(), 50);
    EXPECT_EQ(letters.words[1].sounds.size(), 5u);
    EXPECT_NE(gradeOf(letters.words[1].score), WordGrade::Good);
    EXPECT_GT(letters.words[1].sounds[0].score, th.score);
}

TEST(CtcScoring, TheWorstSoundCapsTheWordScore)
{
    EXPECT_EQ(scoreUnderWorstSound(90, {{{0, 1}, 0, 95}, {{1, 2}, 0, 30}}), 30);
    EXPECT_EQ(scoreUnderWorstSound(60, {{{0, 1}, 0, 95}}), 60);
    EXPECT_EQ(scoreUnderWorstSound(80, {}), 80);
    EXPECT_EQ(soundMarginScore(kSoundMarginFull), 100);
    EXPECT_EQ(soundMarginScore(kSoundMarginZero), 0);
    EXPECT_GT(soundMarginScore(kSoundMarginFull - 1), soundMarginScore(kSoundMarginZero + 1));
}

} // namespace

namespace {

struct AloneCase
{
    const char *name;
    std::string heard; // the word's stretch heard alone, frame by frame
    std::string word;
    std::vector<LetterSpan> spans;
    std::vector<std::string> phones;
    int poorSound;      // the sound that must score poor; -1: none
    double sure = 0.98; // how sure the model is of each frame's token
};

class SoundsHeardAloneTest : public testing::TestWithParam<AloneCase>
{
};

// On its stretch heard alone, a sound said as another loses to it (or to
// any other speech) and scores poor; the word's other sounds, and every
// sound of a word said right, do not, with bits of the neighbours' sounds
// at either end of the stretch.
TEST_P(SoundsHeardAloneTest, ScoresEachSoundAgainstItsCompetitors)
{
    const AloneCase &c = GetParam();
    const WordHeardAlone alone =
        hearWordAlone(sureOf(c.heard, c.sure), c.word, c.spans, c.phones, vocabulary());
    ASSERT_TRUE(alone.ok);
    ASSERT_EQ(alone.soundMargins.size(), c.spans.size());
    for (std::size_t s = 0; s < c.spans.size(); ++s) {
        const int score =
            soundScoreHeardAlone(alone.soundMargins[s], alone.confusableMargins[s], c.phones[s],
                                 c.word.substr(c.spans[s].first, c.spans[s].count));
        if (static_cast<int>(s) == c.poorSound) {
            EXPECT_EQ(gradeOf(score), WordGrade::Poor) << c.word << " sound " << s;
        } else {
            EXPECT_EQ(gradeOf(score), WordGrade::Good) << c.word << " sound " << s;
        }
    }
}

std::vector<AloneCase> aloneCases()
{
    const std::vector<LetterSpan> think = {{0, 2}, {2, 1}, {3, 1}, {4, 1}};
    const std::vector<std::string> thinkPhones = {"TH", "IH", "NG", "K"};
    const std::vector<LetterSpan> good = {{0, 1}, {1, 2}, {3, 1}};
    const std::vector<std::string> goodPhones = {"G", "UH", "D"};
    return {
        {"read_right", "i_|_think_|_s", "think", think, thinkPhones, -1},
        {"th_as_s", "i_|_sink_|_s", "think", think, thinkPhones, 0},
        {"th_as_t", "_|_tink_|_", "think", think, thinkPhones, 0},
        {"neighbours_with_its_letters", "th_|_think_|_k", "think", think, thinkPhones, -1},
        {"l_as_r", "e_|_right_|_n", "light", {{0, 1}, {1, 3}, {4, 1}}, {"L", "AY", "T"}, 0},
        // A letter left out costs its posterior where the model is sure
        // of something else: poor once the model is very sure.
        {"last_sound_dropped", "e_|_g_o_o_|_i", "good", good, goodPhones, 2, 0.99999},
        {"last_sound_said", "e_|_g_o_o_d_|_i", "good", good, goodPhones, -1, 0.99999},
        {"vowel_left_out", "s_|_bk_|_", "book", {{0, 1}, {1, 2}, {3, 1}}, {"B", "UH", "K"}, 1},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundsHeardAloneTest, testing::ValuesIn(aloneCases()),
                         [](const testing::TestParamInfo<AloneCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(SoundsHeardAlone, ConfusionsFollowThePhoneNotTheLetters)
{
    EXPECT_EQ(confusableSpellings("TH", "th"), (std::vector<std::string>{"s", "t", "f", "d", "z"}));
    // The s of "is" says Z: its confusions are those of Z, not those of
    // the letter s, and "s" itself (how the word is spelt) is none.
    EXPECT_EQ(confusableSpellings("Z", "s"), (std::vector<std::string>{"th"}));
    EXPECT_EQ(confusableSpellings("IY", "ee"), (std::vector<std::string>{"i"}));
    EXPECT_TRUE(confusableSpellings("HH", "h").empty());
    EXPECT_TRUE(confusableSpellings("", "x").empty());
}

// The sentence leads the model to hear the word it expects ("i think so"
// for "i sink so"); heard alone, the word's stretch says "sink": the word is
// poor at its "th", named by its typical error, and the words around it
// keep their scores. Heard alone as said right, nothing changes.
TEST(CtcScoring, AWordHeardAloneShowsTheSoundTheSentenceHid)
{
    const std::vector<std::string> words = {"i", "think", "so"};
    const std::vector<std::vector<LetterSpan>> sounds = {
        {{0, 1}}, {{0, 2}, {2, 1}, {3, 1}, {4, 1}}, {{0, 1}, {1, 1}}};
    const std::vector<std::vector<std::string>> phones = {
        {"AY"}, {"TH", "IH", "NG", "K"}, {"S", "OW"}};
    const CtcPosteriors sentence = sureOf(framesOf("i think so"));
    const auto hearing = [](const std::string &said, std::vector<std::pair<int, int>> *asked) {
        return [said, asked](const std::vector<std::pair<int, int>> &frames) {
            *asked = frames;
            std::vector<CtcPosteriors> heard(frames.size());
            heard[1] = sureOf("i_|_" + said + "_|_s");
            return heard;
        };
    };
    std::vector<std::pair<int, int>> asked;
    const CtcReadingScores without =
        scoreCtcReading(sentence, words, {1, 4, 2}, vocabulary(), 50, sounds);
    const CtcReadingScores wrong = scoreCtcReading(sentence, words, {1, 4, 2}, vocabulary(), 50,
                                                   sounds, hearing("sink", &asked), phones);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].first, without.words[1].letters.front().firstFrame);
    EXPECT_EQ(asked[1].second, without.words[1].letters.back().lastFrame);
    EXPECT_EQ(gradeOf(without.words[1].score), WordGrade::Good);
    EXPECT_EQ(gradeOf(wrong.words[1].score), WordGrade::Poor);
    ASSERT_EQ(wrong.words[1].sounds.size(), 4u);
    EXPECT_TRUE(wrong.words[1].sounds[0].heardAlone);
    EXPECT_EQ(gradeOf(wrong.words[1].sounds[0].score), WordGrade::Poor);
    for (std::size_t s = 1; s < 4; ++s) {
        EXPECT_EQ(gradeOf(wrong.words[1].sounds[s].score), WordGrade::Good) << s;
    }
    EXPECT_EQ(wrong.words[1].issue, "th");
    EXPECT_EQ(wrong.words[0].score, without.words[0].score);
    EXPECT_EQ(wrong.words[2].score, without.words[2].score);
    EXPECT_LT(wrong.scores.pron, without.scores.pron);

    const CtcReadingScores right = scoreCtcReading(sentence, words, {1, 4, 2}, vocabulary(), 50,
                                                   sounds, hearing("think", &asked), phones);
    for (std::size_t w = 0; w < words.size(); ++w) {
        EXPECT_EQ(right.words[w].score, without.words[w].score) << words[w];
    }
    EXPECT_EQ(right.scores.total, without.scores.total);
}

} // namespace
