#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace koutou::testing {

// How a phone photo spoils a printed page: a slight turn, blur and JPEG loss.
struct PhotoFlaws
{
    double turnDegrees = 0.0;
    int blurRadius = 0;  // pixels of a box blur, 0 for none
    int jpegQuality = 0; // 0: a lossless PNG
};

// Prints English text in a TrueType font (through FreeType) on a white page,
// wrapping paragraphs at the page width, and hands the page out as a photo.
class FontPageRenderer
{
public:
    // points: the font size at 96 pixels per inch (a 14 pt font is 19 pixels).
    FontPageRenderer(const std::string &fontFile, int points, int width = 1080);
    ~FontPageRenderer();
    FontPageRenderer(const FontPageRenderer &) = delete;
    FontPageRenderer &operator=(const FontPageRenderer &) = delete;

    bool loaded() const;
    // Words wrapped into as many lines as the page width needs.
    void addParagraph(const std::string &text);
    // One line as given (too long lines run off the page).
    void addLine(const std::string &text);
    // An empty line between paragraphs.
    void addGap();

    std::vector<std::string> lines() const { return m_lines; }
    std::vector<std::uint8_t> photo(const PhotoFlaws &flaws = {}) const;

private:
    int advance(const std::string &text) const;

    struct Face;
    std::unique_ptr<Face> m_face;
    int m_width = 0;
    int m_margin = 0;
    std::vector<std::string> m_lines;
};

// The Debian fonts the photo tests print with: sans, serif and rounded faces.
struct PageFont
{
    const char *name;
    const char *file;
};
const std::vector<PageFont> &pageFonts();

// Twenty sentences of a first English book: the word "I", the article "a",
// numbers, names and many words that begin with a lower-case "l".
const std::vector<std::string> &bookSentences();

// Share of the expected words read right, after aligning the two word lists
// (substitutions, drops and extra words all count as errors; case and
// punctuation around a word count too).
double wordAccuracy(const std::vector<std::string> &expected, const std::vector<std::string> &read);
std::vector<std::string> wordsOf(const std::string &text);

} // namespace koutou::testing
