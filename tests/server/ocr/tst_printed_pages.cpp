// Pages printed in the sans, serif and rounded fonts of textbooks, read as
// clean pages and as phone photos: every "I" and "a" read, one practice item
// per sentence, nothing from a page without English.
#include "FontPageRenderer.h"
#include "TesseractPhotoReader.h"

#include <gtest/gtest.h>

#include <algorithm>

using koutou::ParsedItem;
using koutou::TesseractPhotoReader;
using namespace koutou::testing;

namespace {

// One reader serves all tests here and is built at the first call. The tests therefore count on
// one parse leaving nothing behind that alters the next.
TesseractPhotoReader &reader()
{
    static TesseractPhotoReader instance;
    return instance;
}

std::vector<std::string> itemTexts(const std::vector<ParsedItem> &items)
{
    std::vector<std::string> out;
    for (const ParsedItem &item : items) {
        out.push_back(item.role.empty() ? item.en : item.role + "|" + item.en);
    }
    return out;
}

// Joins the sentences in their order, which the test relies on when it compares items with
// sentences by position.
std::string bookParagraph()
{
    std::string paragraph;
    for (const std::string &sentence : bookSentences()) {
        paragraph += sentence + " ";
    }
    return paragraph;
}

struct PageCase
{
    std::string font;
    std::string file;
    int points;
    // A jpegQuality above 0 makes the case count as a photo, for which a lower word accuracy is
    // accepted.
    PhotoFlaws flaws;
    std::string name;
};

std::ostream &operator<<(std::ostream &os, const PageCase &c)
{
    return os << c.name;
}

// Gives each font two cases of the same size, with and without flaws, so a failure of the photo
// alone points at the flaws and not at the typeface. The font's name becomes part of the test's
// name and may hold only letters, digits and underscores.
std::vector<PageCase> pageCases()
{
    std::vector<PageCase> cases;
    for (const PageFont &font : pageFonts()) {
        cases.push_back({font.name, font.file, 20, {}, std::string(font.name) + "_20pt_page"});
        cases.push_back(
            {font.name, font.file, 20, {3.0, 1, 60}, std::string(font.name) + "_20pt_photo"});
    }
    return cases;
}

class PrintedPage : public ::testing::TestWithParam<PageCase>
{
};

// The sentences run on from line to line: several share a line and some
// begin on one line and end on the next.
TEST_P(PrintedPage, EverySentenceIsOneItemWithEveryWord)
{
    const PageCase &c = GetParam();
    FontPageRenderer page(c.file, c.points);
    ASSERT_TRUE(page.loaded()) << c.file << " is missing: scripts/install-deps installs it";
    page.addParagraph(bookParagraph());
    // Counts the lines that break off inside a sentence, seen by a last character other than a
    // full stop, question mark or exclamation mark.
    int splitSentences = 0;
    for (const std::string &line : page.lines()) {
        const char last = line.back();
        splitSentences += last != '.' && last != '?' && last != '!' ? 1 : 0;
    }
    // These two checks guard the layout before anything is read. Fewer lines than sentences means
    // that some line holds parts of several. A narrower font or shorter text could otherwise let
    // the test pass without any sentence to join or split.
    ASSERT_GE(splitSentences, 3) << "the page should break sentences over lines";
    ASSERT_LT(page.lines().size(), bookSentences().size()) << "and put several on one line";

    const std::vector<std::uint8_t> photo = page.photo(c.flaws);
    const auto items = reader().parse(photo, "SENTENCE");
    ASSERT_TRUE(items.ok) << items.error;
    const std::vector<std::string> found = itemTexts(items.value);
    // A rounded face or a turned, blurred photo may lose a letter or two, never an "I".
    const double least = c.flaws.jpegQuality > 0 ? 0.95 : 0.98;
    // The words of all items go into one list, so a sentence cut at the wrong place does not lower
    // the word accuracy; the item count below catches that.
    std::vector<std::string> expectedWords;
    std::vector<std::string> foundWords;
    for (const std::string &sentence : bookSentences()) {
        for (const std::string &word : wordsOf(sentence)) {
            expectedWords.push_back(word);
        }
    }
    for (const std::string &item : found) {
        for (const std::string &word : wordsOf(item)) {
            foundWords.push_back(word);
        }
    }
    EXPECT_GE(wordAccuracy(expectedWords, foundWords), least) << ::testing::PrintToString(found);
    // Checked apart from the accuracy, because a lost "I" could hide within the few errors allowed
    // there.
    EXPECT_EQ(std::count(foundWords.begin(), foundWords.end(), "I"),
              std::count(expectedWords.begin(), expectedWords.end(), "I"))
        << ::testing::PrintToString(found);
    EXPECT_EQ(found.size(), bookSentences().size()) << ::testing::PrintToString(found);
    // Counts the items equal to the sentence at the same position. One wrong cut early on shifts
    // all later items and so fails this as well. The loop watches both sizes because the count
    // check above does not end the test.
    int whole = 0;
    for (std::size_t i = 0; i < found.size() && i < bookSentences().size(); ++i) {
        whole += found[i] == bookSentences()[i] ? 1 : 0;
    }
    EXPECT_GE(whole, 18) << ::testing::PrintToString(found);
}

INSTANTIATE_TEST_SUITE_P(Fonts, PrintedPage, ::testing::ValuesIn(pageCases()),
                         [](const ::testing::TestParamInfo<PageCase> &info) {
                             return info.param.name;
                         });

struct LinesCase
{
    const char *name;
    std::string mode;
    std::vector<std::string> lines;
    // Written in the form of itemTexts, with the role and a bar before the text in dialogs.
    std::vector<std::string> expected;
};

std::ostream &operator<<(std::ostream &os, const LinesCase &c)
{
    return os << c.name;
}

class SansPage : public ::testing::TestWithParam<LinesCase>
{
};

// Sans-serif print, where a capital "I" is a bare stroke like "l" and "|".
TEST_P(SansPage, ItemsKeepTheWordI)
{
    const LinesCase &c = GetParam();
    for (const char *font : {"DejaVuSans", "LiberationSans"}) {
        // The two calls must refer to the same list: if pageFonts() returned a copy, begin and end
        // would belong to different vectors.
        const auto it =
            std::find_if(pageFonts().begin(), pageFonts().end(),
                         [&](const PageFont &f) { return f.name == std::string(font); });
        ASSERT_NE(it, pageFonts().end());
        FontPageRenderer page(it->file, 24);
        ASSERT_TRUE(page.loaded()) << it->file;
        // Each string is added as a line of its own, so the case, not the page width, decides
        // where a sentence breaks.
        for (const std::string &line : c.lines) {
            page.addLine(line);
        }
        const auto items = reader().parse(page.photo({0, 0, 85}), c.mode);
        ASSERT_TRUE(items.ok) << items.error;
        // Compares exactly, without the allowance made for whole pages. The font goes into the
        // message because both run within one test.
        EXPECT_EQ(itemTexts(items.value), c.expected) << font;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SansPage,
    ::testing::Values(
        LinesCase{"sentences_sharing_a_line",
                  "SENTENCE",
                  {"I like apples. I can swim.", "I am fine, thank you."},
                  {"I like apples.", "I can swim.", "I am fine, thank you."}},
        LinesCase{"sentence_over_two_lines",
                  "SENTENCE",
                  {"Look, I found a little cat and I", "like it a lot. It is in a box."},
                  {"Look, I found a little cat and I like it a lot.", "It is in a box."}},
        LinesCase{"dialog",
                  "DIALOG",
                  {"Tom: How are you, Lily?", "Lily: I am fine, thank you.", "Tom: I'm fine too."},
                  {"Tom|How are you, Lily?", "Lily|I am fine, thank you.", "Tom|I'm fine too."}},
        LinesCase{"words",
                  "WORD",
                  {"lion", "island", "ice cream", "lemon"},
                  {"lion", "island", "ice cream", "lemon"}}),
    [](const ::testing::TestParamInfo<LinesCase> &info) { return std::string(info.param.name); });

// A photo of a picture or of a blank page: read, and nothing found in it.
TEST(PrintedPage, APhotoWithoutEnglishGivesNoItems)
{
    FontPageRenderer blank(pageFonts().front().file, 20);
    // Only gaps are added, so the page carries no text.
    blank.addGap();
    blank.addGap();
    for (const std::string mode : {"SENTENCE", "WORD", "DIALOG"}) {
        const auto items = reader().parse(blank.photo({2.0, 1, 60}), mode);
        // An empty page must read as a success with an empty list, which keeps "nothing found"
        // apart from a failed reading.
        ASSERT_TRUE(items.ok) << items.error;
        EXPECT_TRUE(items.value.empty())
            << mode << ": " << ::testing::PrintToString(itemTexts(items.value));
    }
}

} // namespace
