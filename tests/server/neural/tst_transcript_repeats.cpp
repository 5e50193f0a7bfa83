// What a recogniser's decoding loop says twice, cut out of its transcript;
// and the token bound from the length of the speech.
#include "TranscriptRepeats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace koutou::neural;

namespace {

struct RepeatCase
{
    const char *name;
    std::string heard;
    std::string kept;
};

class TranscriptRepeatTest : public testing::TestWithParam<RepeatCase>
{
};

TEST_P(TranscriptRepeatTest, CutsWhatIsSaidAgain)
{
    const RepeatCase &c = GetParam();
    EXPECT_EQ(withoutRepeats(c.heard), c.kept);
}

std::vector<RepeatCase> repeatCases()
{
    return {
        // The whole sentence again at the end, with and without punctuation.
        {"sentence_again", "I would like some tea. I would like some tea.",
         "I would like some tea."},
        {"sentence_again_unpunctuated", "I would like some tea I would like some tea",
         "I would like some tea"},
        {"sentence_again_other_case_and_marks", "Thank you very much! thank you, very much",
         "Thank you very much!"},
        {"sentence_three_times", "Good morning. Good morning. Good morning.", "Good morning."},
        {"short_sentence_again", "Sit down. Sit down.", "Sit down."},
        // A phrase twice in the middle, the rest kept.
        {"phrase_in_the_middle", "The train to the city to the city leaves at eight.",
         "The train to the city leaves at eight."},
        {"three_words_in_the_middle", "we missed the bus we missed the bus because it left early",
         "we missed the bus because it left early"},
        {"first_copy_unpunctuated_last_closed", "See you later see you later.", "See you later."},
        // The start of the sentence again where the tokens ran out.
        {"unfinished_start_again", "Please close the window before you go. Please close the",
         "Please close the window before you go."},
        {"word_said_on_and_on", "It is very very very very cold.", "It is very cold."},
        // What a reader may well say twice stays.
        {"two_words_twice_in_a_sentence", "It is very very cold.", "It is very very cold."},
        {"two_word_phrase_twice", "I know you know you are right.",
         "I know you know you are right."},
        {"same_words_apart", "I think so and I think so too.", "I think so and I think so too."},
        {"nothing_repeated", "He speaks English and a little French.",
         "He speaks English and a little French."},
        {"one_word", "Hello.", "Hello."},
        {"empty", "", ""},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, TranscriptRepeatTest, testing::ValuesIn(repeatCases()),
                         [](const testing::TestParamInfo<RepeatCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(TranscriptRepeats, WorksOnTheWordSequence)
{
    const std::vector<std::string> heard = {"a", "b", "c.", "a", "b", "c.", "d"};
    EXPECT_EQ(withoutRepeats(heard), (std::vector<std::string>{"a", "b", "c.", "d"}));
    EXPECT_EQ(withoutRepeats(std::vector<std::string>{}), std::vector<std::string>{});
}

std::vector<short> tone(double seconds, double amplitude)
{
    std::vector<short> pcm(static_cast<std::size_t>(seconds * 16000));
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = static_cast<short>(amplitude * std::sin(i * 0.2));
    }
    return pcm;
}

// The speech's length leaves out quiet and low steady noise around it, so
// a recording with a long tail after the words gets no more tokens.
TEST(TranscriptRepeats, TheTokenBoundFollowsTheSpeechNotTheRecording)
{
    std::vector<short> pcm(8000, 0);
    const std::vector<short> speech = tone(2.0, 8000);
    pcm.insert(pcm.end(), speech.begin(), speech.end());
    EXPECT_NEAR(speechSeconds(pcm), 2.0, 0.05);
    std::vector<short> quietAfter = pcm;
    quietAfter.insert(quietAfter.end(), 5 * 16000, 0);
    EXPECT_NEAR(speechSeconds(quietAfter), 2.0, 0.05);
    std::vector<short> noiseAfter = pcm;
    const std::vector<short> noise = tone(5.0, 300);
    noiseAfter.insert(noiseAfter.end(), noise.begin(), noise.end());
    EXPECT_NEAR(speechSeconds(noiseAfter), 2.0, 0.05);
    EXPECT_EQ(speechSeconds(std::vector<short>(16000, 0)), 0.0);
    EXPECT_EQ(maxTranscriptTokens(speechSeconds(noiseAfter)), maxTranscriptTokens(2.0));
    EXPECT_GE(maxTranscriptTokens(2.0), 16); // two seconds of fast speech fit
    EXPECT_LT(maxTranscriptTokens(2.0), maxTranscriptTokens(4.0));
}

} // namespace
