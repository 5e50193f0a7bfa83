#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Pix;
struct L_Bmf;

namespace koutou::testing {

struct DrawnBox
{
    std::string text;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// Draws lines of printed English on a page with leptonica's bitmap fonts,
// remembering where each word went, and encodes the page as PNG or JPEG.
class TextPageRenderer
{
public:
    // fontSize: 4..20 in steps of 2 (points at 300 ppi).
    TextPageRenderer(int width, int height, int fontSize = 10, int paper = 235, int ink = 30);
    ~TextPageRenderer();
    TextPageRenderer(const TextPageRenderer &) = delete;
    TextPageRenderer &operator=(const TextPageRenderer &) = delete;

    // Draws one line with its left edge at x and its top at y; returns the
    // boxes of its words.
    std::vector<DrawnBox> addLine(const std::string &text, int x, int y);
    // Draws lines one under the other from (x, y); returns the next free y.
    int addLines(const std::vector<std::string> &lines, int x, int y);
    // Sprinkles small dark specks over a region (a fixed pattern for a seed).
    void addSpecks(int count, unsigned seed, int x1, int y1, int x2, int y2);

    int lineHeight() const;
    const std::vector<DrawnBox> &words() const { return m_words; }

    std::vector<std::uint8_t> png() const;
    std::vector<std::uint8_t> jpeg(int quality = 85) const;
    // The ink alone on a see-through page, as a PNG with an alpha channel
    // (the paper's colour values are black, only its alpha says "none").
    std::vector<std::uint8_t> transparentPng() const;
    // The page turned clockwise by degrees about its centre, as a PNG, and
    // where a drawn box lies on it (the bounds of its turned corners).
    std::vector<std::uint8_t> turnedPng(double degrees) const;
    DrawnBox turned(const DrawnBox &box, double degrees) const;
    // The page scaled by factor, as a JPEG (a large photo of a small page).
    std::vector<std::uint8_t> scaledJpeg(double factor, int quality = 85) const;

private:
    Pix *m_page = nullptr;
    L_Bmf *m_font = nullptr;
    int m_ink = 0;
    std::vector<DrawnBox> m_words;
};

} // namespace koutou::testing
