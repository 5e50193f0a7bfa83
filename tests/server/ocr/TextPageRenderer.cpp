/*
 * Draws words with a leptonica bitmap font on one grey page and keeps a box for each, so that a
 * reader's findings can be checked against known places. The add calls change the page for good
 * and must come before the encoders, which leave it as it is and work on copies where they turn,
 * scale or recolour it. turned() applies to a box the same turn that turnedPng() applies to the
 * page.
 */
#include "TextPageRenderer.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

namespace koutou::testing {

namespace {

// Takes over the buffer the encoder allocated: the bytes are copied out and the buffer is freed
// here, so callers must not use data afterwards.
std::vector<std::uint8_t> takeBuffer(l_uint8 *data, size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    std::free(data);
    return bytes;
}

} // namespace

TextPageRenderer::TextPageRenderer(int width, int height, int fontSize, int paper, int ink)
    : m_page(pixCreate(width, height, 8)), m_font(bmfCreate(nullptr, fontSize)), m_ink(ink)
{
    pixSetAllArbitrary(m_page, l_uint32(paper));
}

TextPageRenderer::~TextPageRenderer()
{
    bmfDestroy(&m_font);
    pixDestroy(&m_page);
}

int TextPageRenderer::lineHeight() const
{
    // Half a line height is added to the font's own separation, which keeps neighbouring lines
    // well apart.
    return m_font->lineheight + m_font->vertlinesep + m_font->lineheight / 2;
}

std::vector<DrawnBox> TextPageRenderer::addLine(const std::string &text, int x, int y)
{
    // pixSetTextline takes the baseline; glyphs rise about three quarters of
    // the line height above it.
    const int baseline = y + m_font->baseline2;
    std::vector<DrawnBox> boxes;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        int width = 0;
        int overflow = 0;
        pixSetTextline(m_page, m_font, word.c_str(), l_uint32(m_ink), x, baseline, &width,
                       &overflow);
        // The box spans the full line height whatever the letters are, so it is taller than the
        // ink of a word like "on".
        boxes.push_back(DrawnBox{word, x, y, x + width, y + m_font->lineheight});
        // Words are set one by one with a single space between them, so runs of blanks in the text
        // collapse.
        x += width + m_font->spacewidth;
    }
    m_words.insert(m_words.end(), boxes.begin(), boxes.end());
    return boxes;
}

int TextPageRenderer::addLines(const std::vector<std::string> &lines, int x, int y)
{
    for (const std::string &line : lines) {
        addLine(line, x, y);
        y += lineHeight();
    }
    return y;
}

void TextPageRenderer::addSpecks(int count, unsigned seed, int x1, int y1, int x2, int y2)
{
    std::mt19937 random(seed);
    // A speck is 2 x 2 pixels, so the last start is x2 - 2 and its right column x2 - 1, still
    // inside the region. The region must be at least two pixels each way, or the range is invalid.
    std::uniform_int_distribution<int> xs(x1, x2 - 2);
    std::uniform_int_distribution<int> ys(y1, y2 - 2);
    for (int i = 0; i < count; ++i) {
        const int x = xs(random);
        const int y = ys(random);
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                pixSetPixel(m_page, x + dx, y + dy, l_uint32(m_ink));
            }
        }
    }
}

std::vector<std::uint8_t> TextPageRenderer::png() const
{
    l_uint8 *data = nullptr;
    size_t size = 0;
    pixWriteMemPng(&data, &size, m_page, 0.0f);
    return takeBuffer(data, size);
}

std::vector<std::uint8_t> TextPageRenderer::transparentPng() const
{
    const int width = pixGetWidth(m_page);
    const int height = pixGetHeight(m_page);
    Pix *rgba = pixCreate(width, height, 32);
    // Four samples per pixel make the PNG writer keep the alpha channel; a 32-bit page otherwise
    // goes out as plain RGB.
    pixSetSpp(rgba, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            l_uint32 gray = 0;
            pixGetPixel(m_page, x, y, &gray);
            // The lowest byte is alpha. With the default colours, ink at 30 becomes opaque black
            // and paper at 235 fully clear black.
            pixSetPixel(rgba, x, y, gray < 128 ? 0x000000ffu : 0x00000000u);
        }
    }
    l_uint8 *data = nullptr;
    size_t size = 0;
    pixWriteMemPng(&data, &size, rgba, 0.0f);
    pixDestroy(&rgba);
    return takeBuffer(data, size);
}

std::vector<std::uint8_t> TextPageRenderer::jpeg(int quality) const
{
    l_uint8 *data = nullptr;
    size_t size = 0;
    pixWriteMemJpeg(&data, &size, m_page, quality, 0);
    return takeBuffer(data, size);
}

std::vector<std::uint8_t> TextPageRenderer::turnedPng(double degrees) const
{
    Pix *turned = pixRotate(m_page, float(degrees * 3.14159265358979 / 180.0), L_ROTATE_AREA_MAP,
                            L_BRING_IN_WHITE, 0, 0);
    l_uint8 *data = nullptr;
    size_t size = 0;
    pixWriteMemPng(&data, &size, turned, 0.0f);
    pixDestroy(&turned);
    return takeBuffer(data, size);
}

DrawnBox TextPageRenderer::turned(const DrawnBox &box, double degrees) const
{
    const double a = degrees * 3.14159265358979 / 180.0;
    const double cx = pixGetWidth(m_page) / 2.0;
    const double cy = pixGetHeight(m_page) / 2.0;
    DrawnBox out = box;
    // Starts with bounds turned inside out, so the first corner sets all four.
    out.x1 = out.y1 = 1 << 30;
    out.x2 = out.y2 = -(1 << 30);
    for (const int x : {box.x1, box.x2}) {
        for (const int y : {box.y1, box.y2}) {
            // With y pointing down this turns clockwise. On a 1000 x 420 page, 3 degrees take the
            // corner (60, 60) to about (68.4, 37.2); rounding outwards gives 68 and 37 for a left
            // and top edge.
            const double tx = cx + (x - cx) * std::cos(a) - (y - cy) * std::sin(a);
            const double ty = cy + (x - cx) * std::sin(a) + (y - cy) * std::cos(a);
            out.x1 = std::min(out.x1, int(std::floor(tx)));
            out.y1 = std::min(out.y1, int(std::floor(ty)));
            out.x2 = std::max(out.x2, int(std::ceil(tx)));
            out.y2 = std::max(out.y2, int(std::ceil(ty)));
        }
    }
    return out;
}

std::vector<std::uint8_t> TextPageRenderer::scaledJpeg(double factor, int quality) const
{
    Pix *scaled = pixScale(m_page, float(factor), float(factor));
    l_uint8 *data = nullptr;
    size_t size = 0;
    pixWriteMemJpeg(&data, &size, scaled, quality, 0);
    pixDestroy(&scaled);
    return takeBuffer(data, size);
}

} // namespace koutou::testing
