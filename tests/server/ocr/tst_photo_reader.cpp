/*
 * Checks the photo reader end to end on pages whose text and word places are known, because the
 * tests draw them first. read() is tested for words, boxes, lines and blocks on plain, enlarged,
 * turned and see-through pages, and parse() for practice items in each mode. Broken or oversized
 * input must give the expected success or a failure with a message, within a limit on memory
 * growth. Most tests share one reader; those for the recogniser limit and for missing language
 * data build their own, since they need other settings.
 */
#include "TesseractPhotoReader.h"
#include "TesseractPool.h"
#include "TextPageRenderer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <thread>

using koutou::ParsedItem;
using koutou::PhotoText;
using koutou::TesseractPhotoReader;
using koutou::TextBox;
using koutou::testing::DrawnBox;
using koutou::testing::TextPageRenderer;

namespace {

// One reader for the whole file: starting recognisers is the slow part.
TesseractPhotoReader &reader()
{
    // Built on the first call and kept until the program ends, so a test that needs other settings
    // must make its own instance.
    static TesseractPhotoReader instance;
    return instance;
}

// Drops punctuation but keeps apostrophes: "breakfast." becomes "breakfast", while "You're" stays
// whole. Both sides of a comparison go through it, so a misread full stop does not fail a word.
std::string plainWord(const std::string &word)
{
    std::string out;
    for (char c : word) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'') {
            out += c;
        }
    }
    return out;
}

// A drawn box spans the font's whole line height; the found box hugs the ink.
// The found box must lie inside the drawn one and cover its width.
::testing::AssertionResult framesWord(const TextBox &found, const DrawnBox &drawn, int slack)
{
    const bool inside = found.x1 >= drawn.x1 - slack && found.x2 <= drawn.x2 + slack &&
                        found.y1 >= drawn.y1 - slack && found.y2 <= drawn.y2 + slack;
    // Negative when the boxes do not overlap sideways, which then fails the width check too.
    const int common = std::min(found.x2, drawn.x2) - std::max(found.x1, drawn.x1);
    // At least 80 percent of the drawn width, in whole numbers: for a word 100 wide, an overlap of
    // 80 passes and 79 gives 790 < 800.
    const bool wide = common * 10 >= (drawn.x2 - drawn.x1) * 8;
    if (inside && wide && found.y2 > found.y1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "\"" << found.text << "\" found at [" << found.x1 << ", " << found.y1 << ", "
           << found.x2 << ", " << found.y2 << "], drawn at [" << drawn.x1 << ", " << drawn.y1
           << ", " << drawn.x2 << ", " << drawn.y2 << "]";
}

DrawnBox scaled(DrawnBox box, double factor)
{
    box.x1 = int(box.x1 * factor);
    // Fractions are cut off, an error of less than a pixel that the caller's slack has to cover.
    box.y1 = int(box.y1 * factor);
    box.x2 = int(box.x2 * factor);
    box.y2 = int(box.y2 * factor);
    return box;
}

// Puts role and text in one string, such as "A|Thank you very much.", so that a whole list is
// compared at once and a failure prints both.
std::vector<std::string> texts(const std::vector<ParsedItem> &items)
{
    std::vector<std::string> out;
    for (const ParsedItem &item : items) {
        out.push_back(item.role.empty() ? item.en : item.role + "|" + item.en);
    }
    return out;
}

// Sentences run across the line ends here, so joining lines and splitting sentences are both put
// to the test when this text is parsed.
const std::vector<std::string> storyLines{
    "Tom gets up at seven every morning. He has", "bread and milk for breakfast. Then he goes",
    "to school by bike. His school is not far", "from his home."};

TEST(PhotoReader, FindsEveryWordWhereItWasDrawn)
{
    TextPageRenderer page(1000, 420);
    page.addLines(storyLines, 60, 60);
    for (const auto &bytes : {page.png(), page.jpeg()}) {
        const auto result = reader().read(bytes);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.value.width, 1000);
        EXPECT_EQ(result.value.height, 420);
        // The sizes must agree before the loop, which indexes both lists and pairs words by
        // reading order.
        ASSERT_EQ(result.value.words.size(), page.words().size());
        for (std::size_t i = 0; i < page.words().size(); ++i) {
            const TextBox &found = result.value.words[i];
            EXPECT_EQ(plainWord(found.text), plainWord(page.words()[i].text));
            EXPECT_TRUE(framesWord(found, page.words()[i], 3));
        }
        ASSERT_EQ(result.value.lines.size(), storyLines.size());
        EXPECT_EQ(result.value.lines[0].text, storyLines[0]);
        // Lines set at an even distance count as one paragraph, its text joined with single
        // spaces.
        ASSERT_EQ(result.value.blocks.size(), 1u);
        EXPECT_EQ(result.value.blocks[0].text,
                  storyLines[0] + " " + storyLines[1] + " " + storyLines[2] + " " + storyLines[3]);
    }
}

TEST(PhotoReader, BoxesAreInThePixelsOfALargePhoto)
{
    // A phone photo of a page: 3.2 times the drawn page, 3200 x 1344 pixels.
    TextPageRenderer page(1000, 420);
    page.addLines(storyLines, 60, 60);
    const double factor = 3.2;
    const auto result = reader().read(page.scaledJpeg(factor));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.value.width, 3200);
    ASSERT_EQ(result.value.words.size(), page.words().size());
    for (std::size_t i = 0; i < page.words().size(); ++i) {
        // The slack is 8 pixels here, which is 2.5 pixels of the drawn page at this scale.
        EXPECT_TRUE(framesWord(result.value.words[i], scaled(page.words()[i], factor), 8));
    }
}

TEST(PhotoReader, APageTurnedALittleIsReadLevelWithBoxesOnThePhoto)
{
    TextPageRenderer page(1000, 420);
    page.addLines(storyLines, 60, 60);
    // One turn each way, so a mistake in the sign of the correction cannot pass.
    for (const double degrees : {3.0, -4.0}) {
        const auto result = reader().read(page.turnedPng(degrees));
        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_EQ(result.value.lines.size(), storyLines.size()) << degrees;
        EXPECT_EQ(result.value.lines[1].text, storyLines[1]);
        ASSERT_EQ(result.value.words.size(), page.words().size());
        for (std::size_t i = 0; i < page.words().size(); ++i) {
            // The found box frames the word where it lies on the turned photo.
            const DrawnBox drawn = page.turned(page.words()[i], degrees);
            const TextBox &found = result.value.words[i];
            // Only the centre is compared, because the bounds of a turned word are looser than the
            // word: at 3 degrees, 100 pixels of width add about 5 to the height.
            const int cx = (found.x1 + found.x2) / 2;
            const int cy = (found.y1 + found.y2) / 2;
            EXPECT_TRUE(cx >= drawn.x1 && cx <= drawn.x2 && cy >= drawn.y1 && cy <= drawn.y2)
                << found.text << " at " << cx << "," << cy << " drawn in [" << drawn.x1 << ", "
                << drawn.y1 << ", " << drawn.x2 << ", " << drawn.y2 << "]";
        }
    }
}

TEST(PhotoReader, ReadsTextOnASeeThroughPng)
{
    TextPageRenderer page(800, 160);
    page.addLine("Practice makes perfect.", 40, 40);
    // The clear paper is black beneath its alpha, so a reader that ignored alpha would see black
    // ink on black.
    const auto result = reader().read(page.transparentPng());
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.value.lines.size(), 1u);
    EXPECT_EQ(result.value.lines[0].text, "Practice makes perfect.");
}

struct ParseCase
{
    // Becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores.
    const char *name;
    std::string mode;
    std::vector<std::string> lines;
    std::vector<std::string> expected;
};

// GoogleTest prints parameters with this; without it a failure would show the raw bytes of the
// struct.
std::ostream &operator<<(std::ostream &os, const ParseCase &c)
{
    return os << c.name;
}

class PhotoParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(PhotoParse, PracticeItemsOfAPrintedPage)
{
    const ParseCase &c = GetParam();
    // Text on the left, dirt on the right margin of the page.
    const int height = 100 + int(c.lines.size()) * 70;
    // The height grows with the text, 380 pixels for four lines, so the lines and the specks
    // beside them share the whole page.
    TextPageRenderer page(1400, height);
    page.addLines(c.lines, 50, 40);
    // The seed is fixed, so each run sees the same dirt. It starts at x = 1000, and no item may
    // come of it.
    page.addSpecks(60, 7, 1000, 0, 1400, height);
    const auto result = reader().parse(page.jpeg(80), c.mode);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(texts(result.value), c.expected);
}

// In the dialogue "post office?" has no speaker of its own and must join the line of A above it,
// while in word mode each line is one item, so "ice cream" stays together.
INSTANTIATE_TEST_SUITE_P(
    Modes, PhotoParse,
    ::testing::Values(
        ParseCase{"sentences",
                  "SENTENCE",
                  storyLines,
                  {"Tom gets up at seven every morning.", "He has bread and milk for breakfast.",
                   "Then he goes to school by bike.", "His school is not far from his home."}},
        ParseCase{"dialog_roles",
                  "DIALOG",
                  {"A: Excuse me, where is the", "post office?", "B: Go straight and turn left.",
                   "A: Thank you very much.", "B: You're welcome."},
                  {"A|Excuse me, where is the post office?", "B|Go straight and turn left.",
                   "A|Thank you very much.", "B|You're welcome."}},
        ParseCase{"dialog_names",
                  "DIALOG",
                  {"Lucy: What would you like to drink?", "Jack: A cup of tea, please."},
                  {"Lucy|What would you like to drink?", "Jack|A cup of tea, please."}},
        ParseCase{"words",
                  "WORD",
                  {"apple", "banana", "ice cream", "orange juice"},
                  {"apple", "banana", "ice cream", "orange juice"}}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

// A small JPEG whose frame header claims another size.
std::vector<std::uint8_t> jpegClaiming(int width, int height, bool progressive)
{
    TextPageRenderer page(160, 120);
    page.addLine("Hello", 10, 10);
    std::vector<std::uint8_t> bytes = page.jpeg();
    // Starts behind the two bytes of the start marker; the bound keeps the last byte written, i +
    // 8, inside the buffer.
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
        // FF C0 opens a baseline frame header: two bytes of length and one of precision follow,
        // then height at i + 5 and width at i + 7.
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            if (progressive) {
                // C2 marks a progressive frame. Only the header changes, the picture data stays
                // that of the small page.
                bytes[i + 1] = 0xC2;
            }
            // High byte first: 20000 is written as 4E 20. Two bytes hold at most 65535, so 65000
            // still fits.
            bytes[i + 5] = std::uint8_t(height >> 8);
            bytes[i + 6] = std::uint8_t(height & 0xFF);
            bytes[i + 7] = std::uint8_t(width >> 8);
            bytes[i + 8] = std::uint8_t(width & 0xFF);
            break;
        }
    }
    return bytes;
}

// The highest resident memory the process has had so far, which never goes down. Linux reports it
// in kilobytes, hence the division.
long peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

struct BadCase
{
    const char *name;
    std::vector<std::uint8_t> bytes;
    bool readable; // a valid (perhaps empty) result rather than a failure
};

std::ostream &operator<<(std::ostream &os, const BadCase &c)
{
    return os << c.name;
}

// Lists damaged, mislabelled and oversized inputs with the outcome each must have. The same
// claimed size of 20000 x 20000 is expected to be readable as baseline but refused as progressive:
// a progressive decoder must hold the coefficients of the whole picture, 400 million per colour
// channel at full resolution, while a baseline one can go row by row.
std::vector<BadCase> badCases()
{
    TextPageRenderer page(600, 200);
    page.addLine("Good morning, class.", 40, 40);
    const std::vector<std::uint8_t> jpeg = page.jpeg();
    return {
        {"empty", {}, false},
        {"truncated_jpeg",
         std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2)), true},
        {"header_only", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20), false},
        {"png_sent_as_jpeg", page.png(), true},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, false},
        {"text", {'h', 'e', 'l', 'l', 'o'}, false},
        {"claims_20000_square", jpegClaiming(20000, 20000, false), true},
        {"claims_65000_square", jpegClaiming(65000, 65000, false), false},
        {"progressive_20000_square", jpegClaiming(20000, 20000, true), false},
    };
}

class BadPhotos : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(BadPhotos, FailClearlyWithinBoundedMemory)
{
    const BadCase &c = GetParam();
    // Taken before the read, so that the difference is what this read adds to the peak of all the
    // tests run before it.
    const long before = peakRssMb();
    const auto result = reader().read(c.bytes);
    EXPECT_EQ(result.ok, c.readable) << result.error;
    if (!result.ok) {
        EXPECT_FALSE(result.error.empty());
    }
    // At one byte a pixel, 20000 x 20000 alone would take 400 MB, so the limit leaves no room for
    // the full picture in colour.
    EXPECT_LT(peakRssMb() - before, 600) << "MB more at peak";
    // parse() must accept and refuse the same inputs as read(). It runs after the memory check and
    // is not measured by it.
    const auto items = reader().parse(c.bytes, "SENTENCE");
    EXPECT_EQ(items.ok, c.readable);
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadPhotos, ::testing::ValuesIn(badCases()),
                         [](const ::testing::TestParamInfo<BadCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(PhotoReader, SharesFewRecognisersAmongManyRequests)
{
    koutou::TesseractReaderSettings settings;
    // Six threads compete for two recognisers, so some requests have to share, and all must still
    // get their text.
    settings.maxRecognisers = 2;
    TesseractPhotoReader shared(settings);
    TextPageRenderer page(700, 160);
    page.addLine("Practice makes perfect.", 40, 40);
    const std::vector<std::uint8_t> bytes = page.png();
    // Sized before the threads start: each writes only its own element, so no lock is needed and
    // nothing is moved meanwhile.
    std::vector<std::string> results(6);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i) {
        // The index is captured by value, as the loop changes i while earlier threads may still be
        // running.
        threads.emplace_back([&, i] {
            const auto result = shared.parse(bytes, "SENTENCE");
            // A failure stores its error message in place of the text, so the comparison below
            // prints the reason.
            results[i] = result.ok && !result.value.empty() ? result.value[0].en : result.error;
        });
    }
    // All threads must have ended before the results are read and before the reader they use goes
    // out of scope.
    for (auto &t : threads) {
        t.join();
    }
    for (const std::string &text : results) {
        EXPECT_EQ(text, "Practice makes perfect.");
    }
}

TEST(PhotoReader, MissingLanguageDataIsAClearFailure)
{
    koutou::TesseractReaderSettings settings;
    // No such language exists, so the recogniser cannot start. The failure has to come back from
    // read() as a result whose message names the language data.
    settings.language = "xx-none";
    TesseractPhotoReader broken(settings);
    TextPageRenderer page(300, 100);
    page.addLine("Hello", 10, 10);
    const auto result = broken.read(page.png());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("language data"), std::string::npos);
}

} // namespace
