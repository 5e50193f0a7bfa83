// Pronunciation evaluation and recognition: reading the reference aloud
// (synthesised speech is the fixture) must score well above reading
// another sentence, silence and noise score nothing, and bad input fails
// clearly.
#include "CtcSpeechScorer.h"
#include "EvaluationMarkup.h"
#include "NumberWords.h"
#include "PronunciationScoring.h"
#include "ReadingFluency.h"
#include "RecognitionVocabulary.h"
#include "ReferenceText.h"
#include "SpeechActivity.h"
#include "SpeechFixture.h"
#include "SphinxSpeechRecognizer.h"
#include "SphinxSpeechScorer.h"
#include "TranscribingRecognizer.h"
#ifdef KOUTOU_TEST_NEURAL
#include "NeuralSpeech.h"
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <numeric>
#include <random>
#include <regex>
#include <set>
#include <sstream>

using namespace koutou;

namespace {

// Joins with single spaces, so a test can compare a list of words with one string: {"forty",
// "two"} gives "forty two". An empty list gives "", which the tables below also use for "nothing
// spoken".
std::string joined(const std::vector<std::string> &words)
{
    std::string text;
    for (const std::string &w : words) {
        text += (text.empty() ? "" : " ") + w;
    }
    return text;
}

// The number of [color=...]...[/color] pairs when the markup is balanced
// and holds nothing else in brackets; -1 otherwise.
int balancedTagPairs(const std::string &markup)
{
    // The text between the tags may hold no bracket, so nested pairs do not match as a whole: the
    // inner pair is removed, the outer tags stay behind and the result is -1. The hex digits must
    // be lower case.
    static const std::regex pair(R"(\[color=#[0-9a-f]{6}\][^\[\]]*\[/color\])");
    // With every well-formed pair taken out, a bracket that is left belongs to an unclosed tag or
    // to text that was copied without replacing its brackets.
    const std::string rest = std::regex_replace(markup, pair, "");
    if (rest.find('[') != std::string::npos || rest.find(']') != std::string::npos) {
        return -1;
    }
    // Counts on the original markup, since the pairs are gone from the stripped copy. The
    // iterators hold on to the regex, which outlives them because it is static.
    return static_cast<int>(std::distance(std::sregex_iterator(markup.begin(), markup.end(), pair),
                                          std::sregex_iterator()));
}

// The number of colour pairs the markup of this reference should have. Tests compare it with
// balancedTagPairs().
int wordTokens(const std::string &reference)
{
    int count = 0;
    for (const ReferenceToken &token : referenceTokens(reference)) {
        // A token counts once however many words it is spoken as, so "7:30" adds one, not two. A
        // token with nothing to say, such as a lone dash, gets no colour and adds nothing.
        count += token.spoken.empty() ? 0 : 1;
    }
    return count;
}

// Evenly distributed samples from -amplitude to amplitude, both included. The amplitude must stay
// within the 16-bit range or the cast below would change the values.
std::vector<std::int16_t> whiteNoise(std::size_t samples, int amplitude)
{
    // The fixed seed makes a failure repeatable: each call starts the same sequence, so the noise
    // does not vary from run to run and the score limits below can be tight.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(-amplitude, amplitude);
    std::vector<std::int16_t> pcm(samples);
    for (std::int16_t &s : pcm) {
        s = static_cast<std::int16_t>(value(random));
    }
    return pcm;
}

} // namespace

// --- reference text ----------------------------------------------------------

struct NumberCase
{
    std::string token;
    std::string words; // "" = not a number
};

class NumberWordsTest : public testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberWordsTest, ReadsDigitsAloud)
{
    const std::optional<std::vector<std::string>> words = numberWords(GetParam().token);
    // A token that is no number comes back without a value, which is compared as the "" of the
    // table. Rows with words check both that the token was accepted and how it is read.
    EXPECT_EQ(words ? joined(*words) : "", GetParam().words);
}

// The rows cover the choices between readings: 1999 and 2024 are read as years in two halves, but
// 2005 as a plain count, and 1900 as hundreds. Commas group digits, a colon makes a time with "oh"
// before a single minute digit, and ordinal endings change the last word. Trailing letters, a
// second decimal point and a 14-digit number are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberWordsTest,
    testing::Values(
        NumberCase{"0", "zero"}, NumberCase{"7", "seven"}, NumberCase{"42", "forty two"},
        NumberCase{"100", "one hundred"}, NumberCase{"2005", "two thousand five"},
        NumberCase{"1999", "nineteen ninety nine"}, NumberCase{"2024", "twenty twenty four"},
        NumberCase{"1900", "nineteen hundred"}, NumberCase{"10,000", "ten thousand"},
        NumberCase{"1000000", "one million"}, NumberCase{"3.5", "three point five"},
        NumberCase{"21st", "twenty first"}, NumberCase{"12th", "twelfth"},
        NumberCase{"30th", "thirtieth"}, NumberCase{"7:30", "seven thirty"},
        NumberCase{"9:05", "nine oh five"}, NumberCase{"50%", "fifty percent"},
        NumberCase{"$20", "twenty dollars"}, NumberCase{"abc", ""}, NumberCase{"3rdx", ""},
        NumberCase{"1.2.3", ""}, NumberCase{"99999999999999", ""}));

struct TokenCase
{
    std::string reference;
    // Flattened over the tokens, so it does not show which token a word came from; the display
    // column shows the token borders.
    std::string spoken;  // all spoken words, space separated
    std::string display; // before|word|after for each token, ";" between
};

class ReferenceTextTest : public testing::TestWithParam<TokenCase>
{
};

// Checks both sides of a token at once: the words the decoders are to look for, and the pieces
// from which the coloured text is put together again.
TEST_P(ReferenceTextTest, SplitsIntoDictionaryWords)
{
    std::vector<std::string> spoken;
    std::string display;
    for (const ReferenceToken &token : referenceTokens(GetParam().reference)) {
        spoken.insert(spoken.end(), token.spoken.begin(), token.spoken.end());
        // A part that is empty still leaves its bar, so each token shows two bars. "morning,"
        // becomes "|morning|," and a lone dash becomes "-||", with no word between the bars.
        display +=
            (display.empty() ? "" : ";") + token.before + '|' + token.word + '|' + token.after;
    }
    EXPECT_EQ(joined(spoken), GetParam().spoken);
    EXPECT_EQ(display, GetParam().display);
}

// What is shown and what is spoken may differ. The curly apostrophe stays in the display but is
// spoken with a straight one, and "well-known" is one token with two spoken words. Square brackets
// become round ones, so that reference text cannot be mistaken for the colour tags put around it.
// The last row has tokens but no spoken word at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceTextTest,
    testing::Values(
        TokenCase{"Good morning, Tom!", "good morning tom", "|Good|;|morning|,;|Tom|!"},
        TokenCase{"\"I'm fine,\" she said.", "i'm fine she said",
                  "\"|I'm|;|fine|,\";|she|;|said|."},
        TokenCase{"It's 7:30 - time to go", "it's seven thirty time to go",
                  "|It's|;|7:30|;-||;|time|;|to|;|go|"},
        TokenCase{"Mr. Smith & Dr. Brown", "mister smith and doctor brown",
                  "|Mr|.;|Smith|;|&|;|Dr|.;|Brown|"},
        TokenCase{"a well-known e-mail", "a well known e mail", "|a|;|well-known|;|e-mail|"},
        TokenCase{"[Hello] world]", "hello world", "(|Hello|);|world|)"},
        TokenCase{"I\u2019ll pay $5.", "i'll pay five dollars", "|I\u2019ll|;|pay|;|$5|."},
        TokenCase{"... !", "", "...||;!||"}));

// --- scoring arithmetic --------------------------------------------------------

TEST(PronunciationScoring, RecognisedWordsAreMatchedInOrder)
{
    const std::vector<std::string> reference = {"i", "like", "the", "red", "car"};
    // A wrong word in the middle costs only its own place: "a" for "the" leaves the words after it
    // matched.
    EXPECT_EQ(recognisedInOrder(reference, {"i", "like", "a", "red", "car"}),
              (std::vector<bool>{true, true, false, true, true}));
    // The best match in order counts, not the first one found. Tying the first "car" to the
    // reference would use up its last word and lose "the"; skipping it matches both "the" and the
    // second "car".
    EXPECT_EQ(recognisedInOrder(reference, {"car", "the", "car"}),
              (std::vector<bool>{false, false, true, false, true}));
    // Hearing nothing still gives one entry for each reference word, so callers can index the
    // result by word.
    EXPECT_EQ(recognisedInOrder(reference, {}), std::vector<bool>(5, false));
}

namespace {

// Three words of 20 frames each whose acoustic score per frame is gop below
// the phone loop's (-10 a frame).
ReadingEvidence evidence(int gop, int gapFrames)
{
    // Builds an aligned reading in which only two things vary: how far the words sound from the
    // phone loop (gop) and how long the silences are (gapFrames, at least 1). Each word is
    // followed by a silence, the last one too, so word n sits at alignment index 2n. Tests that
    // remove words rely on that layout.
    ReadingEvidence e;
    e.words = {"good", "morning", "teacher"};
    e.phonesPerWord = {3, 5, 4};
    int frame = 0;
    for (const std::string &word : e.words) {
        // Last frames are inclusive, so frame to frame + 19 is 20 frames. With gop -6 the word
        // scores -16 * 20 = -320 against the loop's -200 over the same frames: 120 less, or 6 a
        // frame.
        e.alignment.push_back({word, frame, frame + 19, (gop - 10) * 20});
        frame += 20;
        // Silences score the same as the loop, -10 a frame, so a longer gap changes the timing of
        // the reading but not its acoustics.
        e.alignment.push_back({"<sil>", frame, frame + gapFrames - 1, -10 * gapFrames});
        frame += gapFrames;
    }
    // Ten-frame segments of -100 keep the loop at -10 a frame. The last one may run past the end
    // of the alignment: with gaps of 2 there are 66 frames and the loop ends at frame 69.
    for (int f = 0; f < frame; f += 10) {
        e.phoneLoop.push_back({"AH", f, f + 9, -100});
    }
    // Recognition hears everything by default; tests that want a missed word replace this list.
    e.recognised = e.words;
    return e;
}

} // namespace

TEST(PronunciationScoring, GoodnessAgainstThePhoneLoopDecides)
{
    // 6 a frame below the loop is still close enough for full marks, while 25 below earns nothing
    // for the acoustics. The gaps of 2 frames are too short to count as pauses.
    const PronunciationScores close = scorePronunciation(evidence(-6, 2));
    const PronunciationScores far = scorePronunciation(evidence(-25, 2));
    EXPECT_EQ(close.pron, 100);
    EXPECT_EQ(close.flu, 100);
    EXPECT_EQ(close.total, 100);
    for (const WordScore &w : close.words) {
        EXPECT_EQ(w.grade, WordGrade::Good);
    }
    // Heard by recognition but acoustically far off: only the recognition share.
    EXPECT_EQ(far.pron, 30);
    EXPECT_EQ(far.words[0].grade, WordGrade::Poor);
}

// A word outside the recognition vocabulary cannot be heard: its acoustics
// alone decide, where a word recognition could hear but did not loses the
// recognition share.
TEST(PronunciationScoring, WordsRecognitionCannotHearAreJudgedByTheAcoustics)
{
    // "morning" sounds right but is missing from what was recognised. As its acoustics are
    // perfect, the loss shows the recognition share alone: 100 - 30 = 70.
    ReadingEvidence unheard = evidence(-6, 2);
    unheard.recognised = {"good", "teacher"};
    ReadingEvidence unknown = unheard;
    // One flag per word, in the order of the words. It excuses "morning" from the recognition
    // share, so the same evidence now gives 100.
    unknown.hearable = {true, false, true};
    EXPECT_EQ(scorePronunciation(unheard).words[1].score, 70);
    EXPECT_EQ(scorePronunciation(unknown).words[1].score, 100);
    EXPECT_EQ(scorePronunciation(unknown).total, 100);

    ReadingEvidence skipped = unknown;
    // Removes "morning" and the silence after it, at indexes 2 and 3. Being outside the vocabulary
    // excuses a word from recognition only: with no place in the alignment it scores 0.
    skipped.alignment.erase(skipped.alignment.begin() + 2, skipped.alignment.begin() + 4);
    EXPECT_EQ(scorePronunciation(skipped).words[1].score, 0);
}

// Fluency from the words' places, phones and scores, at 100 frames a second.
struct FluencyCase
{
    const char *name;
    // Each entry gives the first frame, the last frame (inclusive), the number of phones and the
    // score of a word. Frames of -1 mean that the word was not found in the recording.
    std::vector<TimedWord> words;
    int fluency;
};

class ReadingFluencyTest : public testing::TestWithParam<FluencyCase>
{
};

TEST_P(ReadingFluencyTest, RateLessPausesAndUnreadWords)
{
    // At 100 frames a second, a word from frame 0 to 49 lasts half a second. The expected values
    // are exact, so a change to the rate limits or the pause rule shows up here.
    EXPECT_EQ(readingFluency(GetParam().words, 100.0), GetParam().fluency);
}

// Worked through: "long pause" has 10 phones in one second of speech, which is fluent, but 50 of
// its 150 frames are a pause, and that third brings it to 50. In "short pause" the gap is frames
// 50 to 69, 0.2 s, and costs nothing. One word of two not found halves the result; a word with
// score 30 counts for half, giving 75. Without any word placed in time there is no rate, and the
// result is 0.
INSTANTIATE_TEST_SUITE_P(Cases, ReadingFluencyTest,
                         testing::Values(
                             // 10 phones in a second: fluent.
                             FluencyCase{"fluent", {{0, 49, 5, 100}, {50, 99, 5, 100}}, 100},
                             // 2 phones a second: slow (30 points at 3 a second, down to 0).
                             FluencyCase{"slow", {{0, 49, 1, 100}, {50, 99, 1, 100}}, 20},
                             // 5.5 a second: between slow and fluent.
                             FluencyCase{"between", {{0, 99, 5, 100}, {100, 199, 6, 100}}, 65},
                             // A half-second pause: left out of the rate, a third of the span.
                             FluencyCase{"long pause", {{0, 49, 5, 100}, {100, 149, 5, 100}}, 50},
                             // A pause under 0.3 s is part of speaking.
                             FluencyCase{"short pause", {{0, 49, 5, 100}, {70, 119, 5, 100}}, 100},
                             // A word not found, and a word read badly, count for less.
                             FluencyCase{"word not found", {{0, 49, 5, 100}, {-1, -1, 5, 0}}, 50},
                             FluencyCase{"word read badly", {{0, 49, 5, 100}, {50, 99, 5, 30}}, 75},
                             FluencyCase{"nothing found", {{-1, -1, 5, 100}}, 0},
                             FluencyCase{"no words", {}, 0}),
                         [](const testing::TestParamInfo<FluencyCase> &info) {
                             std::string name = info.param.name;
                             // GoogleTest does not accept spaces in test names, so "long pause"
                             // becomes "long_pause".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(PronunciationScoring, PausesSkippedWordsAndSilenceLowerTheScores)
{
    const PronunciationScores fluent = scorePronunciation(evidence(-10, 2));
    // 60 frames are 0.6 s at 100 frames a second, well over the 0.3 s up to which a gap is part of
    // speaking. The words themselves are the same in both readings.
    const PronunciationScores halting = scorePronunciation(evidence(-10, 60));
    EXPECT_GT(fluent.flu, halting.flu + 30);
    // Pauses must touch fluency only. If silence leaked into the acoustics of the words, the two
    // values would differ.
    EXPECT_EQ(fluent.pron, halting.pron);

    ReadingEvidence skipped = evidence(-10, 2);
    // Keeps only "good" and its silence. The list of reference words stays at three, so the two
    // unread words are still scored, as 0, and weigh on the whole.
    skipped.alignment.erase(skipped.alignment.begin() + 2, skipped.alignment.end());
    skipped.recognised = {"good"};
    const PronunciationScores partial = scorePronunciation(skipped);
    EXPECT_EQ(partial.words[1].score, 0);
    EXPECT_EQ(partial.words[2].score, 0);
    // One word of three was read, quickly and well. Fluency has to take the unread words into
    // account, or a reader who stops after the first word would look fluent.
    EXPECT_LT(partial.flu, fluent.flu / 2);
    EXPECT_LT(partial.total, fluent.total / 2);

    ReadingEvidence nothing = evidence(-10, 2);
    // The reference words and the phone loop remain, as when the aligner finds no path. That must
    // give zeros, not a division by an empty reading.
    nothing.alignment.clear();
    nothing.recognised.clear();
    const PronunciationScores none = scorePronunciation(nothing);
    EXPECT_EQ(none.total, 0);
    EXPECT_EQ(none.pron, 0);
    EXPECT_EQ(none.flu, 0);
}

struct MarkupCase
{
    std::string reference;
    // One score for each spoken word, not for each token: a number takes as many scores as it has
    // words.
    std::vector<int> scores;
    std::string markup;
};

class EvaluationMarkupTest : public testing::TestWithParam<MarkupCase>
{
};

TEST_P(EvaluationMarkupTest, ColoursEveryWord)
{
    std::vector<WordScore> scores;
    for (const int s : GetParam().scores) {
        // The grades come from the scores through gradeOf(), so the table also pins the limits
        // between the colours.
        scores.push_back({s, gradeOf(s)});
    }
    const std::string markup = evaluationMarkup(referenceTokens(GetParam().reference), scores);
    EXPECT_EQ(markup, GetParam().markup);
    // Besides the exact text, each token with something to say must have one pair, and no other
    // square bracket may be left.
    EXPECT_EQ(balancedTagPairs(markup), wordTokens(GetParam().reference));
}

// "In 1999 - yes" shows how scores are handed out: 80 goes to "In", the next three (60, 50, 40)
// belong to "nineteen ninety nine" and share one pair, the dash takes none, and 70 goes to "yes".
// Punctuation and quotes stay outside the tags.
INSTANTIATE_TEST_SUITE_P(
    Cases, EvaluationMarkupTest,
    testing::Values(MarkupCase{"Good morning",
                               {90, 10},
                               "[color=#00ac73]Good[/color] [color=#ff4d4f]morning[/color]"},
                    MarkupCase{"\"Well, done!\"",
                               {50, 80},
                               "\"[color=#faad14]Well[/color], [color=#00ac73]done[/color]!\""},
                    MarkupCase{"In 1999 - yes",
                               {80, 60, 50, 40, 70},
                               "[color=#00ac73]In[/color] [color=#faad14]1999[/color] - "
                               "[color=#00ac73]yes[/color]"},
                    MarkupCase{"[Hi]", {0}, "([color=#ff4d4f]Hi[/color])"}));

// --- speech activity ------------------------------------------------------------

TEST(SpeechActivity, FindsSpeechButNotSilenceOrSteadyNoise)
{
    EXPECT_FALSE(speechActivity({}).hasSpeech());
    EXPECT_FALSE(speechActivity(std::vector<std::int16_t>(32000, 0)).hasSpeech());
    // A constant level is far from zero but does not change, so a plain loudness limit would take
    // it for speech.
    EXPECT_FALSE(speechActivity(std::vector<std::int16_t>(32000, 3000)).hasSpeech()); // DC
    // Loud but even. Speech has to stand out by how its level varies, not only by how high it is.
    EXPECT_FALSE(speechActivity(whiteNoise(48000, 8000)).hasSpeech());
    const std::vector<std::int16_t> speech = fixture::spokenAt16k("Nice to meet you.");
    // Stops here when the synthesiser gave no audio, so that a missing fixture is not reported as
    // a failure to detect speech.
    ASSERT_FALSE(speech.empty());
    EXPECT_TRUE(speechActivity(speech).hasSpeech());
}

// The decoders get the speech with a margin of the silence around it.
TEST(SpeechActivity, KeepsTheSpeechAndAMarginOfSilence)
{
    const std::vector<std::int16_t> speech = fixture::spokenAt16k("Nice to meet you.");
    // 16000 samples are 100 frames of 160, so the speech cannot start before frame 100. Faint
    // noise is used in place of zeros because a microphone is never fully silent.
    std::vector<std::int16_t> recording = whiteNoise(16000, 20); // a second of quiet
    recording.insert(recording.end(), speech.begin(), speech.end());
    const std::vector<std::int16_t> after = whiteNoise(2 * 16000, 20);
    recording.insert(recording.end(), after.begin(), after.end());

    const SpeechActivity activity = speechActivity(recording);
    ASSERT_TRUE(activity.hasSpeech());
    EXPECT_GE(activity.firstSpeechFrame, 100);
    // The speech was inserted after 100 frames, so its last frame lies within its own length from
    // there. The synthesised audio may have quiet ends, hence limits and not exact frames.
    EXPECT_LE(activity.lastSpeechFrame, 100 + static_cast<int>(speech.size() / 160));
    const std::vector<std::int16_t> kept = speechWithMargin(recording, activity, 30);
    // Both ends are inclusive (+1) and the margin of 30 frames applies on both sides (+60). Speech
    // from frame 100 to 250 would keep 150 + 61 = 211 frames, or 33760 samples. The margin fits,
    // with a second before and two after.
    EXPECT_EQ(kept.size(),
              static_cast<std::size_t>(activity.lastSpeechFrame - activity.firstSpeechFrame + 61) *
                  160);
    // The length alone would not show a shifted cut; this checks that the copy starts exactly 30
    // frames before the speech.
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(),
                           recording.begin() + (activity.firstSpeechFrame - 30) * 160));
    // The margin stops at the ends of the recording; silence is kept whole.
    EXPECT_EQ(speechWithMargin(recording, activity, 1000), recording);
    const std::vector<std::int16_t> quiet(16000, 0);
    // Without speech there are no frames to cut around. The recording comes back whole, not empty.
    EXPECT_EQ(speechWithMargin(quiet, speechActivity(quiet), 30), quiet);
}

// --- decoders ----------------------------------------------------------------------

TEST(RecognitionVocabulary, HoldsTheLikelyWordsWithAllTheirPronunciations)
{
    const std::string dictionary = recognitionDictionary(SphinxModel::installedEnUs(), 10000);
    std::set<std::string> words;
    std::set<std::string> entries;
    std::istringstream lines(dictionary);
    for (std::string line; std::getline(lines, line);) {
        // A line is an entry name, a space and its phones. Further pronunciations of a word have a
        // number in brackets after the name, as in "the(2)".
        const std::string entry = line.substr(0, line.find(' '));
        entries.insert(entry);
        // Cutting at the bracket folds "the" and "the(2)" into one word. Where there is no bracket
        // the whole entry is kept.
        words.insert(entry.substr(0, entry.find('(')));
    }
    // The limit counts words, not lines: further pronunciations come on top of the 10000.
    EXPECT_EQ(words.size(), 10000u);
    for (const char *entry : {"the", "the(2)", "hospital", "basketball", "o'clock", "homework"}) {
        EXPECT_EQ(entries.count(entry), 1u) << entry;
    }
    // Real words that are too rare for the vocabulary. The tests on leases and on rare words below
    // depend on "kangaroo" being out of it.
    for (const char *word : {"kangaroo", "sarcophagus", "aardvark"}) {
        EXPECT_EQ(words.count(word), 0u) << word;
    }

    SphinxModel missing = SphinxModel::installedEnUs();
    // A language model that cannot be read gives an empty dictionary, which the caller can test
    // for.
    missing.languageModel += ".missing";
    EXPECT_EQ(recognitionDictionary(missing, 10000), "");
}

// Decoders of one role are leased apart from the other role's; a second
// lease of a role is only taken when one is at hand, never waited for.
TEST(SphinxDecoderPool, LeasesEachRoleOnItsOwn)
{
    using Role = SphinxDecoder::Role;
    // The limit of 1 holds for each role, so one aligner and one recogniser can be out at the same
    // time.
    SphinxDecoderPool pool(SphinxModel::installedEnUs(), 1);
    EngineResult<SphinxDecoderPool::Lease> aligner = pool.acquire(Role::Alignment);
    ASSERT_TRUE(aligner.ok) << aligner.error;
    EXPECT_EQ(aligner.value->role(), Role::Alignment);
    // The only aligner is leased, so this must fail at once. A plain acquire() here would wait for
    // a lease that this same thread holds.
    EXPECT_FALSE(pool.tryAcquire(Role::Alignment).ok);
    EngineResult<SphinxDecoderPool::Lease> recognizer = pool.tryAcquire(Role::Recognition);
    ASSERT_TRUE(recognizer.ok) << recognizer.error;
    EXPECT_EQ(recognizer.value->role(), Role::Recognition);
    // A recognition decoder neither aligns nor takes new words into its
    // language model.
    EXPECT_TRUE(recognizer.value->align({"hello"}, std::vector<std::int16_t>(16000, 100)).empty());
    EXPECT_FALSE(recognizer.value->addWord("koutou", "K OW T OW"));
    EXPECT_FALSE(recognizer.value->knows("kangaroo"));
    // The aligner uses the full dictionary and the recogniser only the likely words, so the same
    // question gets two answers.
    EXPECT_TRUE(aligner.value->knows("kangaroo"));

    // Overwriting the result ends the lease and puts the decoder back. The next line can then take
    // it, and gives it back at the end of the statement.
    aligner = {};
    EXPECT_TRUE(pool.tryAcquire(Role::Alignment).ok);
    // Two leases, one decoder: a returned decoder is used again and not loaded anew.
    EXPECT_EQ(pool.created(Role::Alignment), 1u);
    EXPECT_EQ(pool.created(Role::Recognition), 1u);

    SphinxModel missing = SphinxModel::installedEnUs();
    // A model that fails to load is reported in the result, for both ways of leasing.
    missing.acousticModel += ".missing";
    SphinxDecoderPool broken(missing, 1);
    EXPECT_FALSE(broken.acquire(Role::Recognition).ok);
    EXPECT_FALSE(broken.tryAcquire(Role::Alignment).ok);
}

// A warm-up makes one evaluation's decoders ahead of the first request and
// leaves them idle: leasing them makes no more. A pool going away while its
// warm-up loads waits for it.
TEST(SphinxDecoderPool, WarmUpMakesOneEvaluationsDecoders)
{
    using Role = SphinxDecoder::Role;
    SphinxDecoderPool pool(SphinxModel::installedEnUs(), 2);
    pool.warmUp();
    // Waits for the loading to end; without it the counts below would depend on timing.
    pool.finishWarmUp();
    // One evaluation takes two aligners and one recogniser, so a pool with room for two of each
    // still makes only one recogniser.
    EXPECT_EQ(pool.created(Role::Alignment), 2u);
    EXPECT_EQ(pool.created(Role::Recognition), 1u);
    EngineResult<SphinxDecoderPool::Lease> first = pool.tryAcquire(Role::Alignment);
    EngineResult<SphinxDecoderPool::Lease> second = pool.tryAcquire(Role::Alignment);
    EngineResult<SphinxDecoderPool::Lease> recognizer = pool.tryAcquire(Role::Recognition);
    // All three leases are held at once, so the unchanged counts below show that they came from
    // the idle decoders.
    EXPECT_TRUE(first.ok && second.ok && recognizer.ok);
    EXPECT_EQ(pool.created(Role::Alignment), 2u);
    EXPECT_EQ(pool.created(Role::Recognition), 1u);

    // There is no finishWarmUp() here on purpose: the pool is destroyed at the end of the test
    // while the loading may still run. The lease is declared after the pool and so goes back
    // before the pool is destroyed.
    SphinxDecoderPool leftAtOnce(SphinxModel::installedEnUs(), 1);
    leftAtOnce.warmUp();
    EngineResult<SphinxDecoderPool::Lease> meanwhile = leftAtOnce.acquire(Role::Recognition);
    EXPECT_TRUE(meanwhile.ok) << meanwhile.error;
}

// --- the engines on synthesised speech --------------------------------------------

// The engines under test: pocketsphinx, and the neural models where this
// build has the runtime and install-deps has fetched them.
enum class Backend
{
    Sphinx,
    Neural
};

std::string backendName(const testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::Sphinx ? "sphinx" : "neural";
}

struct EngineSet
{
    std::shared_ptr<SpeechScorer> scorer;
    std::shared_ptr<SpeechRecognizer> recognizer;
    std::string missing; // why the set is empty
};

// The engines are built on the first call and kept, since loading the models is slow. The first
// call builds both sets, whichever is asked for. A set without engines carries the reason, which
// the fixture shows when it skips.
EngineSet &enginesOf(Backend backend)
{
    static EngineSet sphinx = [] {
        // Scorer and recogniser share one pool, so they draw on the same decoders, up to 4 of each
        // role.
        auto pool = std::make_shared<SphinxDecoderPool>(SphinxModel::installedEnUs(), 4);
        return EngineSet{std::make_shared<SphinxSpeechScorer>(pool),
                         std::make_shared<SphinxSpeechRecognizer>(pool),
                         {}};
    }();
    static EngineSet neural = [] {
#ifdef KOUTOU_TEST_NEURAL
        neural::NeuralSpeech speech = neural::startNeuralSpeech({}, nullptr);
        // Missing models are no test failure: the set stays empty and the tests that need it are
        // skipped.
        if (!speech.letters || !speech.transcriber || !speech.letters->usable() ||
            !speech.transcriber->usable()) {
            return EngineSet{nullptr, nullptr,
                             "the neural speech models are not in the hub's cache "
                             "(scripts/install-deps fetches them)"};
        }
        // As the server puts them together: recognition by beam search, the
        // text beside a score read greedily.
        const auto recognizer =
            std::make_shared<TranscribingRecognizer>(speech.transcriber, nullptr);
        const auto heard =
            std::make_shared<TranscribingRecognizer>(speech.quickTranscriber, nullptr);
        return EngineSet{
            std::make_shared<CtcSpeechScorer>(speech.letters, heard, nullptr), recognizer, {}};
#else
        return EngineSet{nullptr, nullptr, "this build has no neural runtime"};
#endif
    }();
    return backend == Backend::Sphinx ? sphinx : neural;
}

class SpeechEngines : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp() keeps the test body from running, so the bodies can use scorer() and
        // recognizer() without checking for null.
        if (!enginesOf(GetParam()).scorer) {
            GTEST_SKIP() << enginesOf(GetParam()).missing;
        }
    }
    static void TearDownTestSuite()
    {
        for (const Backend b : {Backend::Sphinx, Backend::Neural}) {
            enginesOf(b).scorer.reset();
            enginesOf(b).recognizer.reset();
        }
    }
    SpeechScorer *scorer() const { return enginesOf(GetParam()).scorer.get(); }
    SpeechRecognizer *recognizer() const { return enginesOf(GetParam()).recognizer.get(); }

    // The audio of everydaySentences() at the same index. It is synthesised once, on first use,
    // and not changed afterwards, so threads can read it together. An index beyond the table
    // throws.
    static const std::vector<std::int16_t> &spoken(std::size_t sentence)
    {
        static std::vector<std::vector<std::int16_t>> audio = [] {
            std::vector<std::vector<std::int16_t>> all;
            for (const std::string &s : fixture::everydaySentences()) {
                all.push_back(fixture::spokenAt16k(s));
            }
            return all;
        }();
        return audio.at(sentence);
    }
};

INSTANTIATE_TEST_SUITE_P(Engines, SpeechEngines, testing::Values(Backend::Sphinx, Backend::Neural),
                         backendName);

// Each of the everyday sentences, read, against itself and against another
// sentence of the table; the requests run at once on the decoder pool.
TEST_P(SpeechEngines, ReadingTheSentenceScoresWellAboveAnotherSentence)
{
    const std::vector<std::string> &sentences = fixture::everydaySentences();
    const std::size_t n = sentences.size();
    // Twenty sentences make the averages meaningful, and keep the offset of 7 used below from
    // leading back to the same sentence.
    ASSERT_GE(n, 20u);
    std::vector<std::future<EngineResult<Evaluation>>> same;
    std::vector<std::future<EngineResult<Evaluation>>> other;
    for (std::size_t i = 0; i < n; ++i) {
        // Also makes the shared audio before any request starts, so the threads only read it, and
        // a failing synthesiser is reported by sentence.
        ASSERT_FALSE(spoken(i).empty()) << sentences[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        same.push_back(std::async(std::launch::async,
                                  [&, i] { return scorer()->evaluate(spoken(i), sentences[i]); }));
        other.push_back(std::async(std::launch::async, [&, i] {
            // Pairs each reference with the audio seven places on, wrapping at the end: with 20
            // sentences, reference 15 gets audio 2.
            return scorer()->evaluate(spoken((i + 7) % n), sentences[i]);
        }));
    }
    double sameSum = 0;
    double otherSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const EngineResult<Evaluation> right = same[i].get();
        const EngineResult<Evaluation> wrong = other[i].get();
        ASSERT_TRUE(right.ok && wrong.ok) << right.error << wrong.error;
        // Three limits work together: the gap within each pair, a floor for the right reading and
        // a ceiling for the wrong one. Floor and ceiling alone would allow a gap of only 15.
        EXPECT_GT(right.value.total, wrong.value.total + 25)
            << sentences[i] << " | " << right.value.displayText << " | heard: " << right.value.text;
        EXPECT_GE(right.value.total, 55) << sentences[i] << " | " << right.value.displayText;
        EXPECT_LE(wrong.value.total, 40) << sentences[i] << " | " << wrong.value.displayText;
        // What was heard comes back beside the score.
        EXPECT_FALSE(right.value.text.empty()) << sentences[i];
        // The markup must cover the whole reference for a wrong reading too, not only the words
        // that were found.
        for (const Evaluation *e : {&right.value, &wrong.value}) {
            EXPECT_EQ(balancedTagPairs(e->displayText), wordTokens(sentences[i])) << e->displayText;
            for (const int score : {e->total, e->pron, e->flu}) {
                EXPECT_TRUE(score >= 0 && score <= 100);
            }
        }
        sameSum += right.value.total;
        otherSum += wrong.value.total;
    }
    // On average the gap must be wider than the 25 asked of each pair, so a general loss of
    // separation shows even when every single pair still passes.
    EXPECT_GE(sameSum / n - otherSum / n, 40.0);
}

TEST_P(SpeechEngines, SilenceAndNoiseScoreNothing)
{
    const std::string reference = "Nice to meet you.";
    // No samples at all, three seconds of zeros, and three seconds of steady loud noise.
    for (const std::vector<std::int16_t> &audio :
         {std::vector<std::int16_t>{}, std::vector<std::int16_t>(3 * 16000, 0),
          whiteNoise(3 * 16000, 6000)}) {
        const EngineResult<Evaluation> e = scorer()->evaluate(audio, reference);
        // A recording without speech is a valid request with a low score, not an error. The
        // learner still gets the sentence back with its four words coloured.
        ASSERT_TRUE(e.ok) << e.error;
        EXPECT_LE(e.value.total, 5);
        EXPECT_EQ(balancedTagPairs(e.value.displayText), 4);
    }
    // Noise with a pulse in it gets past the speech check; the decoder
    // still finds no reading.
    std::vector<std::int16_t> bursts = whiteNoise(3 * 16000, 300);
    const std::vector<std::int16_t> loud = whiteNoise(16000, 12000);
    // The second of three seconds becomes 40 times louder than the noise around it, so the level
    // rises and falls as speech would.
    std::copy(loud.begin(), loud.end(), bursts.begin() + 16000);
    const EngineResult<Evaluation> e = scorer()->evaluate(bursts, reference);
    ASSERT_TRUE(e.ok) << e.error;
    EXPECT_LE(e.value.total, 20);
}

struct BadInputCase
{
    const char *name;
    std::size_t seconds;
    std::string reference;
    // A piece of the message, not the whole, so the wording around it may change.
    std::string error;
};

class SpeechEnginesBadInput : public testing::TestWithParam<BadInputCase>
{
};

// How quickly they fail is measured by bench_speech (BM_BadInputRejection).
TEST_P(SpeechEnginesBadInput, FailsClearly)
{
    const BadInputCase &c = GetParam();
    const std::vector<std::int16_t> audio(c.seconds * 16000, 0);
    for (const Backend backend : {Backend::Sphinx, Backend::Neural}) {
        const EngineSet &engines = enginesOf(backend);
        if (!engines.scorer) {
            continue;
        }
        const EngineResult<Evaluation> e = engines.scorer->evaluate(audio, c.reference);
        EXPECT_FALSE(e.ok);
        EXPECT_NE(e.error.find(c.error), std::string::npos) << e.error;
        const EngineResult<std::string> heard = engines.recognizer->recognize(audio, "en");
        if (c.seconds > 60) {
            EXPECT_FALSE(heard.ok);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechEnginesBadInput,
    testing::Values(BadInputCase{"sixty_one_seconds", 61, "Hello", "60 seconds"},
                    BadInputCase{"ten_minutes", 600, "Hello", "60 seconds"},
                    BadInputCase{"empty_reference", 1, "", "no English words"},
                    BadInputCase{"punctuation_reference", 1, "?!", "no English words"},
                    BadInputCase{"long_reference", 1,
                                 [] {
                                     std::string text;
                                     // 201 words, one more than the limit of 200 named in the
                                     // expected message.
                                     for (int i = 0; i < 201; ++i) {
                                         text += "word ";
                                     }
                                     return text;
                                 }(),
                                 "at most 200"}),
    [](const testing::TestParamInfo<BadInputCase> &info) { return std::string(info.param.name); });

// Words the dictionary lacks are pronounced by letter-to-sound rules and
// scored like the others.
TEST_P(SpeechEngines, WordsOutsideTheDictionaryAreScored)
{
    const std::string sentence = "Xiaoming and Koutou went to Zhongshan Park.";
    const std::vector<std::int16_t> audio = fixture::spokenAt16k(sentence);
    const EngineResult<Evaluation> right = scorer()->evaluate(audio, sentence);
    // Sentence 3 shares the recording conditions but not the words, which shows that made-up
    // pronunciations do not simply match anything.
    const EngineResult<Evaluation> wrong = scorer()->evaluate(spoken(3), sentence);
    ASSERT_TRUE(right.ok && wrong.ok);
    EXPECT_GE(right.value.total, 50) << right.value.displayText;
    EXPECT_GT(right.value.total, wrong.value.total + 25);
    // The neural scorer spells words in letters: a name whose spelling is
    // far from its sound ("Xiaoming") may come out fair, never poor.
    const std::string colour = GetParam() == Backend::Sphinx ? kGoodColour : kPoorColour;
    // One comparison serves two opposite demands. For pocketsphinx the tag looked for is the good
    // colour and must be found; for the neural scorer it is the poor colour and must be absent.
    EXPECT_EQ(right.value.displayText.find("[color=" + colour + "]Xiaoming[/color]") ==
                  std::string::npos,
              GetParam() != Backend::Sphinx)
        << right.value.displayText;
}

// The silence a learner leaves before and after reading changes nothing.
TEST_P(SpeechEngines, SilenceAroundTheReadingChangesNothing)
{
    const std::string sentence = fixture::everydaySentences().at(1);
    // 24000 samples, a second and a half of faint noise before the reading; two seconds follow it.
    std::vector<std::int16_t> recording = whiteNoise(3 * 16000 / 2, 20);
    recording.insert(recording.end(), spoken(1).begin(), spoken(1).end());
    const std::vector<std::int16_t> after = whiteNoise(2 * 16000, 20);
    recording.insert(recording.end(), after.begin(), after.end());
    const EngineResult<Evaluation> bare = scorer()->evaluate(spoken(1), sentence);
    const EngineResult<Evaluation> padded = scorer()->evaluate(recording, sentence);
    ASSERT_TRUE(bare.ok && padded.ok);
    EXPECT_NEAR(padded.value.total, bare.value.total, 5) << padded.value.displayText;
    // Fluency is the value most at risk: were the quiet ends counted as pauses, it would drop far
    // more than 5 points.
    EXPECT_NEAR(padded.value.flu, bare.value.flu, 5);
    EXPECT_EQ(padded.value.text, bare.value.text);
}

// Dictionary words outside the recognition vocabulary, read well, score
// well: recognition cannot hear them, so their sound alone decides. (The
// neural scorer has no vocabulary: it judges every word by its sound.)
TEST_P(SpeechEngines, RareWordsAreScoredByTheirSound)
{
    if (GetParam() != Backend::Sphinx) {
        GTEST_SKIP() << "pocketsphinx's recognition vocabulary only";
    }
    const std::string sentence = "Kangaroos and zebras.";
    const EngineResult<Evaluation> right =
        scorer()->evaluate(fixture::spokenAt16k(sentence), sentence);
    ASSERT_TRUE(right.ok) << right.error;
    // Docked the recognition share, every word would score at most 70.
    EXPECT_GE(right.value.pron, 85) << right.value.displayText << " | heard: " << right.value.text;
    // Checks a rare word by itself, since an average could hide that it lost its recognition
    // share.
    EXPECT_NE(right.value.displayText.find("[color=#00ac73]zebras[/color]"), std::string::npos)
        << right.value.displayText;
}

TEST_P(SpeechEngines, RecognitionReturnsTheWordsHeard)
{
    const std::vector<std::string> &sentences = fixture::everydaySentences();
    int heardWords = 0;
    int referenceWords = 0;
    for (const std::size_t i : {1u, 2u, 4u, 6u}) {
        const EngineResult<std::string> heard = recognizer()->recognize(spoken(i), "en-US");
        ASSERT_TRUE(heard.ok) << heard.error;
        // No decoder markup; pocketsphinx hears lower-case words, the
        // neural recogniser writes sentences.
        EXPECT_EQ(heard.value.find_first_of("<>[]()"), std::string::npos) << heard.value;
        if (GetParam() == Backend::Sphinx) {
            EXPECT_EQ(heard.value.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos)
                << heard.value;
        }
        std::vector<std::string> reference;
        std::vector<std::string> words;
        // Both texts go through referenceTokens(), so figures, hyphens and abbreviations compare
        // in the same form: a transcript with "7:30" matches a reference that spells out "seven
        // thirty".
        for (const ReferenceToken &t : referenceTokens(sentences[i])) {
            reference.insert(reference.end(), t.spoken.begin(), t.spoken.end());
        }
        for (const ReferenceToken &t : referenceTokens(heard.value)) {
            for (const std::string &w : t.spoken) {
                std::string lower;
                for (const char c : w) {
                    // std::tolower() is undefined for negative values, which a plain char can hold
                    // when the text is not ASCII; hence the cast.
                    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                words.push_back(lower);
            }
        }
        const std::vector<bool> found = recognisedInOrder(reference, words);
        heardWords += static_cast<int>(std::count(found.begin(), found.end(), true));
        referenceWords += static_cast<int>(reference.size());
    }
    // At least 70 percent, in whole numbers: of 28 reference words 20 pass (200 against 196) and
    // 19 do not. The words of all four sentences are pooled, so one that is heard poorly can be
    // made up for by the others.
    EXPECT_GE(heardWords * 10, referenceWords * 7) << heardWords << " of " << referenceWords;

    const EngineResult<std::string> silence =
        recognizer()->recognize(std::vector<std::int16_t>(16000, 0), "English");
    ASSERT_TRUE(silence.ok);
    // Silence is a success with an empty text, while the language below is refused although the
    // audio is good.
    EXPECT_EQ(silence.value, "");
    EXPECT_FALSE(recognizer()->recognize(spoken(0), "zh-CN").ok);
}

// Free speech (free talk's answers) is scored as a reading of what the
// recogniser heard, whose text comes back; silence, or no recogniser, is
// scored against the other reference given.
TEST_P(SpeechEngines, FreeSpeechIsScoredAsAReadingOfWhatWasHeard)
{
    const std::vector<std::string> &sentences = fixture::everydaySentences();
    const std::string hint = "Nice to meet you.";
    for (const std::size_t i : {1u, 4u}) {
        const EngineResult<std::string> heard = recognizer()->recognize(spoken(i), "English");
        ASSERT_TRUE(heard.ok && !heard.value.empty()) << heard.error;
        const EngineResult<Evaluation> said = scorer()->evaluateSaid(spoken(i), recognizer(), hint);
        ASSERT_TRUE(said.ok) << said.error;
        // The text must be the one this recogniser gives, not one the scorer finds by its own
        // means. In the neural set the two are read differently.
        EXPECT_EQ(said.value.text, heard.value);
        EXPECT_GE(said.value.total, 55) << said.value.displayText;
        const EngineResult<Evaluation> asHint = scorer()->evaluate(spoken(i), hint);
        ASSERT_TRUE(asHint.ok) << asHint.error;
        // The speech has nothing to do with the hint. A clear gap shows that the hint was not used
        // as the reference while the recogniser heard something.
        EXPECT_GT(said.value.total, asHint.value.total + 25) << said.value.displayText;

        const EngineResult<Evaluation> unheard =
            scorer()->evaluateSaid(spoken(i), nullptr, sentences[i]);
        ASSERT_TRUE(unheard.ok) << unheard.error;
        EXPECT_GE(unheard.value.total, 55) << unheard.value.displayText;
    }
    const EngineResult<Evaluation> silence =
        scorer()->evaluateSaid(std::vector<std::int16_t>(3 * 16000, 0), recognizer(), hint);
    ASSERT_TRUE(silence.ok) << silence.error;
    EXPECT_LE(silence.value.total, 5);
    // Four pairs are the four words of the hint, which shows that silence fell back on it.
    EXPECT_EQ(balancedTagPairs(silence.value.displayText), 4);
}

// Word by word: a reading with one word swapped marks that word red and
// none of the others (the letter alignment of the neural scorer).
TEST_P(SpeechEngines, ASwappedWordIsMarkedRed)
{
    if (GetParam() != Backend::Neural) {
        GTEST_SKIP() << "word-level marking is the neural scorer's";
    }
    struct Swap
    {
        std::string reference;
        std::string read;
        std::string word;
    };
    for (const Swap &swap :
         {Swap{"I left my bag in the car.", "I left my bag in the bus.", "car"},
          Swap{"She has two dogs at home.", "She has three dogs at home.", "two"}}) {
        const EngineResult<Evaluation> e =
            scorer()->evaluate(fixture::spokenAt16k(swap.read), swap.reference);
        ASSERT_TRUE(e.ok) << e.error;
        const std::string red = std::string("[color=") + kPoorColour + "]";
        EXPECT_NE(e.value.displayText.find(red + swap.word + "[/color]"), std::string::npos)
            << e.value.displayText;
        const std::size_t first = e.value.displayText.find(red);
        // Searching on from just after the first red tag must find no second one. If there was
        // none at all, first + 1 wraps round to 0 and the search again finds nothing; the check
        // above has then already failed.
        EXPECT_EQ(e.value.displayText.find(red, first + 1), std::string::npos)
            << e.value.displayText;
    }
}
