/*
 * Typesets English text with FreeType on an 8-bit grey leptonica page and encodes it as PNG or
 * JPEG, spoiled on request like a phone photo. The constructor opens the font and fixes the line
 * metrics; the add calls only collect strings in m_lines, and photo() draws them afresh each time,
 * so one set of lines can give several differently spoiled pages. A font that cannot be opened
 * shows through loaded(), not as an exception. The sentence and font lists supply input, and
 * wordAccuracy scores what was read against what was printed.
 */
#include "FontPageRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <leptonica/allheaders.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace koutou::testing {

struct FontPageRenderer::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int lineHeight = 0;
    int ascender = 0;
    // The face goes before the library, because FT_Done_FreeType also frees the faces still open
    // in it and a later FT_Done_Face would touch freed memory. The null checks cover a constructor
    // that stopped halfway.
    ~Face()
    {
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }
};

FontPageRenderer::FontPageRenderer(const std::string &fontFile, int points, int width)
    : m_face(std::make_unique<Face>()), m_width(width), m_margin(width / 16)
{
    if (FT_Init_FreeType(&m_face->library) != 0 ||
        FT_New_Face(m_face->library, fontFile.c_str(), 0, &m_face->face) != 0) {
        m_face->face = nullptr;
        return;
    }
    // The size is given in 1/64 point, and a width of 0 means the same as the height. At 96 dpi,
    // 14 points come to 14 * 96 / 72, about 19 pixels.
    FT_Set_Char_Size(m_face->face, 0, points * 64, 96, 96);
    const FT_Size_Metrics &metrics = m_face->face->size->metrics;
    m_face->ascender = int(metrics.ascender >> 6);
    // The shift turns 1/64 pixels into whole ones, then three tenths are added between lines: a
    // height of 22 gives 286 / 10 = 28.
    m_face->lineHeight = int(metrics.height >> 6) * 13 / 10;
}

FontPageRenderer::~FontPageRenderer() = default;

bool FontPageRenderer::loaded() const
{
    return m_face->face != nullptr;
}

int FontPageRenderer::advance(const std::string &text) const
{
    int x = 0;
    for (unsigned char c : text) {
        if (FT_Load_Char(m_face->face, c, FT_LOAD_DEFAULT) == 0) {
            x += int(m_face->face->glyph->advance.x >> 6);
        }
    }
    return x;
}

void FontPageRenderer::addParagraph(const std::string &text)
{
    const int room = m_width - 2 * m_margin;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        // The first word of a line is taken unmeasured, so a word wider than the room gets its own
        // line instead of pushing an empty one. At width 1080 the margin is 67 and the room 946
        // pixels.
        if (!line.empty() && advance(longer) > room) {
            m_lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) {
        m_lines.push_back(line);
    }
}

void FontPageRenderer::addLine(const std::string &text)
{
    m_lines.push_back(text);
}

void FontPageRenderer::addGap()
{
    // photo() draws nothing for an empty string but still moves the baseline down by one line.
    m_lines.emplace_back();
}

std::vector<std::uint8_t> FontPageRenderer::photo(const PhotoFlaws &flaws) const
{
    if (!loaded()) {
        return {};
    }
    const int lineHeight = m_face->lineHeight;
    const int height = 2 * m_margin + int(m_lines.size()) * lineHeight;
    Pix *page = pixCreate(m_width, height, 8);
    pixSetAllArbitrary(page, 250);
    constexpr int ink = 25;
    int baseline = m_margin + m_face->ascender;
    for (const std::string &line : m_lines) {
        // The pen stays in 1/64 pixels, so fractions of an advance add up along the line and are
        // dropped only where a glyph is placed.
        int x = m_margin * 64;
        for (unsigned char c : line) {
            if (FT_Load_Char(m_face->face, c, FT_LOAD_RENDER) != 0) {
                continue;
            }
            const FT_GlyphSlot glyph = m_face->face->glyph;
            const FT_Bitmap &bitmap = glyph->bitmap;
            const int left = x / 64 + glyph->bitmap_left;
            const int top = baseline - glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const int px = left + int(col);
                    const int py = top + int(row);
                    if (px < 0 || py < 0 || px >= m_width || py >= height) {
                        continue;
                    }
                    const int cover = bitmap.buffer[row * unsigned(bitmap.pitch) + col];
                    l_uint32 paper = 0;
                    pixGetPixel(page, px, py, &paper);
                    // Blends ink into what is already there by the glyph's coverage: 0 leaves the
                    // paper at 250, 255 gives 25, and 128 gives (250 * 127 + 25 * 128) / 255 =
                    // 137.
                    const int shade = (int(paper) * (255 - cover) + ink * cover) / 255;
                    pixSetPixel(page, px, py, l_uint32(shade));
                }
            }
            x += int(glyph->advance.x);
        }
        baseline += lineHeight;
    }
    // The flaws go on in the order turn, blur, compression. The turned page keeps its size, so
    // corners that leave it are cut off and the gaps are filled with white.
    if (flaws.turnDegrees != 0.0) {
        Pix *turned = pixRotate(page, float(flaws.turnDegrees * 3.14159265358979 / 180.0),
                                L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0);
        pixDestroy(&page);
        page = turned;
    }
    if (flaws.blurRadius > 0) {
        Pix *blurred = pixBlockconv(page, flaws.blurRadius, flaws.blurRadius);
        pixDestroy(&page);
        page = blurred;
    }
    l_uint8 *data = nullptr;
    size_t size = 0;
    if (flaws.jpegQuality > 0) {
        pixWriteMemJpeg(&data, &size, page, flaws.jpegQuality, 0);
    } else {
        pixWriteMemPng(&data, &size, page, 0.0f);
    }
    pixDestroy(&page);
    std::vector<std::uint8_t> bytes(data, data + size);
    std::free(data);
    return bytes;
}

const std::vector<PageFont> &pageFonts()
{
    static const std::vector<PageFont> fonts{
        {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {"DejaVuSerif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
        {"LiberationSans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
        {"LiberationSerif", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"},
        {"Comfortaa", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf"},
    };
    return fonts;
}

const std::vector<std::string> &bookSentences()
{
    static const std::vector<std::string> sentences{
        "I like apples.",
        "I can swim.",
        "I am fine, thank you.",
        "Tom has a red bike.",
        "Amy is 12 years old.",
        "I live at 35 Park Road.",
        "Yes, this is a pen.",
        "Lily and I go to school at 7:30.",
        "We have a long English lesson on Monday.",
        "Can I have a cup of tea, please?",
        "Mr. Smith buys 3 lemons and a melon.",
        "I lost my bag in London last week.",
        "There are 24 students in our class.",
        "I think it is a good idea.",
        "Jack gave me a book for my birthday.",
        "Look, I found a little cat!",
        "My phone number is 6258 1937.",
        "I was born in 2010 in Beijing.",
        "Let me help you with a heavy bag.",
        "Linda and I like ice cream a lot.",
    };
    return sentences;
}

std::vector<std::string> wordsOf(const std::string &text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

// Counts the fewest word changes, drops and insertions between the lists, keeping two rows of the
// table. One wrong word of three gives 1 - 1/3 = 0.67; three wrong words read for one expected
// would give -2, which is raised to 0.
double wordAccuracy(const std::vector<std::string> &expected, const std::vector<std::string> &read)
{
    if (expected.empty()) {
        return read.empty() ? 1.0 : 0.0;
    }
    const std::size_t n = expected.size();
    const std::size_t m = read.size();
    std::vector<std::size_t> previous(m + 1);
    std::vector<std::size_t> current(m + 1);
    for (std::size_t j = 0; j <= m; ++j) {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t change = previous[j - 1] + (expected[i - 1] == read[j - 1] ? 0 : 1);
            current[j] = std::min({change, previous[j] + 1, current[j - 1] + 1});
        }
        // The finished row becomes the previous one, which is why the result is read from
        // previous[m] after the loop.
        std::swap(previous, current);
    }
    return std::max(0.0, 1.0 - double(previous[m]) / double(n));
}

} // namespace koutou::testing
