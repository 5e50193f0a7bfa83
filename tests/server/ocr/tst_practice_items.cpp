/*
 * Checks the steps that turn recognised words into practice items: cleaning single words, dropping
 * specks beside a line, mending misread letters, assigning lines to blocks and cutting lines into
 * items. Each step is called directly on words, boxes or lines written out by hand, so a failure
 * points at one step. Most rules sit in tables: a case struct holds input and expected output, a
 * parameterised fixture runs one test body over them. The expected values are the specification,
 * and cases that differ in one detail mark where a rule stops.
 */
#include "OcrNoiseFilter.h"
#include "OcrWordRepair.h"
#include "PracticeItemParser.h"

#include <gtest/gtest.h>

#include <sstream>

using koutou::OcrNoiseFilter;
using koutou::ParsedItem;
using koutou::PracticeItemParser;
using koutou::TextLine;

namespace {

// A line is its text and the number of the block it was printed in; an expected item is its role
// and its English text. The role is empty in every case outside DIALOG mode.
struct ParseCase
{
    // Ends up in the test's name through the lambda at the end of the table, so it must be unique
    // there and hold only letters, digits and underscores.
    const char *name;
    std::string mode;
    std::vector<TextLine> lines;
    std::vector<ParsedItem> expected;
};

// GoogleTest prints the parameter of a failing case through this operator, and would dump its raw
// bytes without it. It has to stand in the namespace of ParseCase to be found.
std::ostream &operator<<(std::ostream &os, const ParseCase &c)
{
    return os << c.name;
}

class ParseTable : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTable, ItemsOfTheMode)
{
    const ParseCase &c = GetParam();
    const std::vector<ParsedItem> items = PracticeItemParser::parse(c.lines, c.mode);
    // Stops the test on a different count, because the loop below indexes the expected items with
    // the positions of the parsed ones.
    ASSERT_EQ(items.size(), c.expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].role, c.expected[i].role) << "item " << i;
        EXPECT_EQ(items[i].en, c.expected[i].en) << "item " << i;
    }
}

// Neighbouring cases set the limits of a rule. "after-" and "noon" join to "afternoon", yet
// "Well-" and "Known" keep the hyphen before the capital. The points in "Mr. Smith", "3.50" and
// "e.g. for" end nothing, while a new block ends "At the Zoo" without any point. A dialog without
// speakers alternates A, B, A, and neither "10:30" nor a lone "Note:" counts as a speaker. In word
// mode the second "Apple" is dropped as a repeat of "apple", and a sentence gives up only some of
// its words: "cat", "sat", "old" and "mat", not "the" or "on".
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseTable,
    ::testing::Values(
        ParseCase{"sentences_across_line_breaks",
                  "SENTENCE",
                  {{"The weather is really nice this after-", 0},
                   {"noon. Let's go to the park! Mr. Smith", 0},
                   {"and Dr. Brown are there.", 0}},
                  {{"", "The weather is really nice this afternoon."},
                   {"", "Let's go to the park!"},
                   {"", "Mr. Smith and Dr. Brown are there."}}},
        ParseCase{
            "blocks_end_sentences",
            "TEXT",
            {{"At the Zoo", 0}, {"We saw two pandas", 1}, {"and a tiger. It was fun.", 1}},
            {{"", "At the Zoo"}, {"", "We saw two pandas and a tiger."}, {"", "It was fun."}}},
        ParseCase{"numbers_and_lower_case_do_not_split",
                  "SENTENCE",
                  {{"It costs 3.50 yuan, e.g. for a cup", 0},
                   {"of tea. Well-", 0},
                   {"Known shops sell it.", 0}},
                  {{"", "It costs 3.50 yuan, e.g. for a cup of tea."},
                   {"", "Well-Known shops sell it."}}},
        ParseCase{"list_markers_removed",
                  "SENTENCE",
                  {{"1. Open your book.", 0}, {"(2) Read after me.", 1}, {"b) Close the door.", 2}},
                  {{"", "Open your book."}, {"", "Read after me."}, {"", "Close the door."}}},
        ParseCase{"dialog_letters",
                  "DIALOG",
                  {{"A: Good morning!", 0},
                   {"B: Good morning. How are", 0},
                   {"you today?", 0},
                   {"A : Fine, thanks.", 0}},
                  {{"A", "Good morning!"},
                   {"B", "Good morning. How are you today?"},
                   {"A", "Fine, thanks."}}},
        ParseCase{"dialog_names_after_a_title",
                  "DIALOG",
                  {{"At the Shop", 0},
                   {"Tom: Hi, Mary.", 1},
                   {"Mary: Hello, Tom. Can I", 1},
                   {"help you?", 1},
                   {"Mr. Green: Two apples, please.", 2}},
                  {{"Tom", "Hi, Mary."},
                   {"Mary", "Hello, Tom. Can I help you?"},
                   {"Mr. Green", "Two apples, please."}}},
        ParseCase{
            "dialog_without_speakers_takes_turns",
            "DIALOG",
            {{"Where is the library? It is next", 0}, {"to the gym. Thank you.", 0}},
            {{"A", "Where is the library?"}, {"B", "It is next to the gym."}, {"A", "Thank you."}}},
        ParseCase{"one_label_and_a_time_are_no_dialog",
                  "DIALOG",
                  {{"The train leaves at 10:30 today.", 0}, {"Note: be early.", 1}},
                  {{"A", "The train leaves at 10:30 today."}, {"B", "Note: be early."}}},
        ParseCase{"sentence_mode_drops_speakers",
                  "SENTENCE",
                  {{"A: How old are you?", 0}, {"B: I am ten.", 0}},
                  {{"", "How old are you?"}, {"", "I am ten."}}},
        ParseCase{
            "word_list_with_dictionary_marks",
            "word",
            {{"apple /'aepl/ n.", 0},
             {"ice cream", 0},
             {"Apple", 0},
             {"The cat sat on the old mat.", 1}},
            {{"", "apple"}, {"", "ice cream"}, {"", "cat"}, {"", "sat"}, {"", "old"}, {"", "mat"}}},
        ParseCase{"word_mode_skips_speakers",
                  "WORD",
                  {{"A: Excuse me, where is the museum?", 0}, {"B: Turn left at the bank.", 0}},
                  {{"", "excuse"}, {"", "museum"}, {"", "turn"}, {"", "left"}, {"", "bank"}}},
        ParseCase{"nothing_readable", "SENTENCE", {{"", 0}, {"|| ~ --", 0}}, {}}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

// The 500 lines must outnumber maxItems for the cap to show. They name no speakers, so DIALOG mode
// has to stop at the same cap while handing out turns.
TEST(PracticeItems, ManyLinesAreCapped)
{
    std::vector<TextLine> lines;
    for (int i = 0; i < 500; ++i) {
        // The number i makes every text different and is also the block, so neither joining lines
        // nor dropping repeats could shorten the list.
        lines.push_back({"Line number " + std::to_string(i) + " is here.", i});
    }
    EXPECT_EQ(PracticeItemParser::parse(lines, "SENTENCE").size(), PracticeItemParser::maxItems);
    EXPECT_EQ(PracticeItemParser::parse(lines, "DIALOG").size(), PracticeItemParser::maxItems);
}

// Boxes are left, top, right, bottom. Line "b" runs from 25 to 45 and lies in the first block,
// which ends at 50; "c" runs from 70 to 90, inside the second, from 60 to 120.
TEST(PracticeItems, LinesBelongToTheBlockAroundThem)
{
    koutou::PhotoText text;
    text.blocks = {{0, 0, 100, 50, "first"}, {0, 60, 100, 120, "second"}};
    text.lines = {
        {2, 2, 90, 20, "a"}, {2, 25, 90, 45, "b"}, {2, 70, 90, 90, "c"}, {200, 200, 220, 210, "d"}};
    const auto lines = PracticeItemParser::linesOf(text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].block, 0);
    EXPECT_EQ(lines[1].block, 0);
    EXPECT_EQ(lines[2].block, 1);
    // Line "d" starts at x 200, right of both blocks, which end at 100. Only its being apart from
    // them is required, not a certain number, since a shared number could join it to their
    // sentences.
    EXPECT_NE(lines[3].block, 0);
    EXPECT_NE(lines[3].block, 1);
}

// An empty expected text means that the word is thrown away. The confidences in the table run from
// 8 to 96.
struct WordCase
{
    const char *raw;
    float confidence;
    const char *expected;
};

class NoiseTable : public ::testing::TestWithParam<WordCase>
{
};

TEST_P(NoiseTable, CleanedWord)
{
    const WordCase &c = GetParam();
    // WordCase has no stream operator and its suite no name generator, so the raw word in the
    // message is what identifies a failing case.
    EXPECT_EQ(OcrNoiseFilter::cleanWord(c.raw, c.confidence), c.expected) << c.raw;
}

// Confidence and shape decide together. "tHiS" stays at 90 and goes at 40; at 40 a lone "a" stays
// but a lone "x" goes; "10:30" passes at 30 where the vowelless "bcdfgh" does not. At 8 even
// "house" is dropped. Marks at the edges are stripped, so "|Hello~" gives "Hello", but a brace
// inside a word, as in "a{b", rejects it even at 90.
INSTANTIATE_TEST_SUITE_P(
    Words, NoiseTable,
    ::testing::Values(WordCase{"morning,", 95, "morning,"},
                      WordCase{"\u201cHello\u201d", 90, "\"Hello\""},
                      WordCase{"Let\u2019s", 90, "Let's"}, WordCase{"|Hello~", 90, "Hello"},
                      WordCase{"~~", 90, ""}, WordCase{"B:", 96, "B:"}, WordCase{":", 80, ":"},
                      WordCase{"x", 40, ""}, WordCase{"a", 40, "a"}, WordCase{"tHiS", 40, ""},
                      WordCase{"tHiS", 90, "tHiS"}, WordCase{"bcdfgh", 30, ""},
                      WordCase{"10:30", 30, "10:30"}, WordCase{"house", 8, ""},
                      WordCase{"\u4f60\u597d", 90, ""}, WordCase{"a{b", 90, ""},
                      WordCase{"well-known.", 50, "well-known."}));

// A line needs enough letters to count as text: the one letter in "a. , ; - 3" is too little among
// marks and a digit, while "A: Hi" passes despite its short words.
TEST(NoiseFilter, TextLines)
{
    EXPECT_TRUE(OcrNoiseFilter::isTextLine("Good morning"));
    EXPECT_TRUE(OcrNoiseFilter::isTextLine("A: Hi"));
    EXPECT_FALSE(OcrNoiseFilter::isTextLine("1 2 3 4"));
    EXPECT_FALSE(OcrNoiseFilter::isTextLine("a. , ; - 3"));
    EXPECT_FALSE(OcrNoiseFilter::isTextLine(""));
}

} // namespace

namespace {

TEST(NoiseFilter, SpecksBesideALineAreDropped)
{
    using W = OcrNoiseFilter::Word;
    const std::vector<W> line{
        {{50, 40, 90, 70, "A:"}, 94},
        {{100, 40, 220, 72, "Excuse"}, 95},
        {{230, 50, 300, 78, "me,"}, 95},
        {{310, 52, 330, 72, "a"}, 40},     // doubtful but beside the text: kept
        {{1030, 100, 1140, 157, "oo"}, 7}, // far to the right: dropped
        {{340, 60, 344, 64, "e"}, 90},     // a dot: dropped
    };
    std::vector<std::string> kept;
    for (const auto &box : OcrNoiseFilter::keepLineWords(line)) {
        kept.push_back(box.text);
    }
    // The kept words must also come back in their order on the line.
    EXPECT_EQ(kept, (std::vector<std::string>{"A:", "Excuse", "me,", "a"}));
    // Without a confident word beside them, "ee" at 20 and "mo" at 30 both go and leave an empty
    // line, whereas the "a" at 40 above stays among words read at 94 and 95. The pair at 50 and 45
    // below is kept.
    EXPECT_TRUE(
        OcrNoiseFilter::keepLineWords({{{0, 0, 40, 30, "ee"}, 20}, {{50, 0, 90, 30, "mo"}, 30}})
            .empty());
    EXPECT_EQ(
        OcrNoiseFilter::keepLineWords({{{0, 0, 40, 30, "tea"}, 50}, {{50, 0, 90, 30, "cup"}, 45}})
            .size(),
        2u);
}

// Small print on a turned photo: the words' boxes grow with the turn, a short
// word's does not. A confident "a" or "I" a third of their height stays; a
// doubtful mark of that size, or a dot, goes.
TEST(NoiseFilter, ShortWordsWithoutTallLettersAreNoSpecks)
{
    using W = OcrNoiseFilter::Word;
    // "a", "I" and "o" are all 13 high beside words of 36, so height cannot separate them; their
    // confidences of 95, 92 and 50 can. The lone "." is 6 high and goes even at 95, while the one
    // within "home." stays.
    const std::vector<W> line{
        {{0, 0, 120, 36, "gave"}, 97}, {{130, 0, 170, 36, "me"}, 96},
        {{180, 20, 192, 33, "a"}, 95}, {{200, 0, 260, 36, "book"}, 95},
        {{270, 22, 280, 35, "I"}, 92}, {{290, 22, 300, 35, "o"}, 50},
        {{310, 30, 316, 36, "."}, 95}, {{320, 0, 400, 36, "home."}, 96},
    };
    std::vector<std::string> kept;
    for (const auto &box : OcrNoiseFilter::keepLineWords(line)) {
        kept.push_back(box.text);
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"gave", "me", "a", "book", "I", "home."}));
}

} // namespace

namespace {

struct RepairCase
{
    const char *name;
    std::string previous; // the last word of the lines above
    std::string line;     // words as read, "~" marking a doubtful one
    std::string expected;
};

std::ostream &operator<<(std::ostream &os, const RepairCase &c)
{
    return os << c.name;
}

class WordRepair : public ::testing::TestWithParam<RepairCase>
{
};

// Lays the words out as a printed line, 20 wide per letter with gaps of 10: "gave ~mea book" gives
// boxes from 0 to 80, 90 to 150 and 160 to 240. The "~" is taken off and leaves a confidence of 80
// instead of 96.
TEST_P(WordRepair, MendsMisreadsOnly)
{
    const RepairCase &c = GetParam();
    std::vector<koutou::OcrNoiseFilter::Word> words;
    std::istringstream in(c.line);
    std::string word;
    int x = 0;
    while (in >> word) {
        // Reading with >> skips spaces and succeeds only with at least one character, so word[0]
        // exists.
        const bool doubtful = word[0] == '~';
        const std::string text = doubtful ? word.substr(1) : word;
        words.push_back({{x, 0, x + 20 * int(text.size()), 30, text}, doubtful ? 80.0f : 96.0f});
        x += 20 * int(text.size()) + 10;
    }
    // Works on the vector in place, so the result is read back from the same words.
    koutou::OcrWordRepair::repairLine(words, c.previous);
    std::string out;
    for (const auto &w : words) {
        out += (out.empty() ? "" : " ") + w.box.text;
        EXPECT_LE(w.box.x1, w.box.x2) << w.box.text;
    }
    EXPECT_EQ(out, c.expected);
}

// Most mends have a counterpart that must stay. "1" turns into "I" before "was" but not before
// "apple", and "mea" is split at confidence 80 but not at 96. "Class." loses its capital in
// mid-sentence, while "Lily", "Linda" and "London" keep theirs. In "900d" the 9 becomes "g" and
// each 0 an "o".
INSTANTIATE_TEST_SUITE_P(
    Lines, WordRepair,
    ::testing::Values(
        RepairCase{"lone_l_is_I", "", "l like apples.", "I like apples."},
        RepairCase{"glued_l_am", "", "lam fine, thank you.", "I am fine, thank you."},
        RepairCase{"one_before_was", "1937.", "1 was born in 2010.", "I was born in 2010."},
        RepairCase{"one_as_a_number", "", "I have 1 apple.", "I have 1 apple."},
        RepairCase{"capital_I_for_l", "", "a Iittle cat", "a little cat"},
        RepairCase{"l_for_capital_I", "", "lt is late.", "It is late."},
        RepairCase{"digits_for_letters", "", "a 900d idea", "a good idea"},
        RepairCase{"glued_article", "", "gave ~mea book", "gave me a book"},
        RepairCase{"glued_but_confident", "", "gave mea book", "gave mea book"},
        RepairCase{"same_shape_capital", "", "in our Class.", "in our class."},
        RepairCase{"capital_after_a_full_stop", "apples.", "Swim now.", "Swim now."},
        RepairCase{"capital_after_a_comma", "7:30,", "We have a lesson.", "We have a lesson."},
        RepairCase{"rounded_a", "", "this is o pen", "this is a pen"},
        RepairCase{"rounded_letters", "", "24 ~yeors old", "24 years old"},
        RepairCase{"names_and_words_stay", "", "Lily and Linda like London.",
                   "Lily and Linda like London."}),
    [](const ::testing::TestParamInfo<RepairCase> &info) { return std::string(info.param.name); });

} // namespace
