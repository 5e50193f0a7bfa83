/*
 * Reads the English text in a photo with Tesseract and returns it either as positioned text or as
 * practice items. Both entry points go through recognise(), which decodes the photo, borrows a
 * recogniser from the pool, levels the page and recognises it, with a second pass at double size
 * for small print. Every pass collects the words that survive filtering into lines and blocks,
 * then merges paragraphs that were split in mid-sentence. One Scale object travels along and must
 * describe the picture being recognised, because boxes are mapped back to the photo as sent while
 * they are collected.
 */
#include "TesseractPhotoReader.h"

#include "OcrNoiseFilter.h"
#include "OcrWordRepair.h"
#include "PracticeItemParser.h"
#include "TesseractPool.h"

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace koutou {

namespace {

// From the pixels recognised to the photo as sent: the recognised picture is
// the working picture turned straight by turn (radians, clockwise, about its
// centre) and then magnified.
struct Scale
{
    // Factors from the working picture to the photo as sent.
    double x = 1.0;
    double y = 1.0;
    // Size of the photo as sent; boxes are clamped to it.
    int width = 0;
    int height = 0;
    double magnified = 1.0;
    double turn = 0.0;
    // In working pixels, before magnification, so it holds for both passes.
    double centreX = 0.0;
    double centreY = 0.0;
};

TextBox boxAt(const tesseract::ResultIterator &it, tesseract::PageIteratorLevel level,
              const Scale &scale)
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    it.BoundingBox(level, &left, &top, &right, &bottom);
    // All four corners are mapped and framed anew, since a rectangle turned back is no longer
    // upright. The start values lie beyond any picture, so the first corner replaces them.
    double x1 = 1e18;
    double y1 = 1e18;
    double x2 = -1e18;
    double y2 = -1e18;
    const double c = std::cos(scale.turn);
    const double s = std::sin(scale.turn);
    for (const double px : {double(left), double(right)}) {
        for (const double py : {double(top), double(bottom)}) {
            // Undo the magnification, then the turn.
            const double dx = px / scale.magnified - scale.centreX;
            const double dy = py / scale.magnified - scale.centreY;
            // The inverse of a clockwise turn with y pointing down. Without a turn only the scales
            // act: px 400 at magnified 2 is 200 in the working picture, and 400 in the photo when
            // x is 2.
            const double wx = scale.centreX + dx * c + dy * s;
            const double wy = scale.centreY - dx * s + dy * c;
            x1 = std::min(x1, wx);
            y1 = std::min(y1, wy);
            x2 = std::max(x2, wx);
            y2 = std::max(y2, wy);
        }
    }
    TextBox box;
    // Rounded outwards so that no letter edge is cut off. Turning back can push a corner past the
    // border, hence the clamp.
    box.x1 = std::clamp(int(std::floor(x1 * scale.x)), 0, scale.width);
    box.y1 = std::clamp(int(std::floor(y1 * scale.y)), 0, scale.height);
    box.x2 = std::clamp(int(std::ceil(x2 * scale.x)), 0, scale.width);
    box.y2 = std::clamp(int(std::ceil(y2 * scale.y)), 0, scale.height);
    return box;
}

// The clockwise turn (radians) that sets the lines of a page level, or 0
// when the page is level already or its lines cannot be told.
double straighteningTurn(Pix *gray)
{
    // pixFindSkew works on a 1-bit picture only.
    PixPtr binary(pixConvertTo1(gray, 150));
    if (!binary) {
        return 0.0;
    }
    l_float32 degrees = 0;
    l_float32 confidence = 0;
    // A failed or doubtful measurement, a tilt too slight to matter and one above 10 degrees all
    // count as no turn. A skew of 2 degrees passes and gives about 0.035 radians.
    if (pixFindSkew(binary.get(), &degrees, &confidence) != 0 || confidence < 3.0f ||
        std::abs(degrees) < 0.3f || std::abs(degrees) > 10.0f) {
        return 0.0;
    }
    return double(degrees) * 3.14159265358979 / 180.0;
}

// The middle height of the words found, in the pixels recognised.
double typicalWordHeight(const RecognisedPage &page, const Scale &scale)
{
    std::vector<int> heights;
    for (const TextBox &word : page.text.words) {
        heights.push_back(word.y2 - word.y1);
    }
    if (heights.empty()) {
        return 0.0;
    }
    // Puts only the middle height in its place, which is cheaper than sorting; of an even number
    // it is the upper of the two middle ones.
    std::nth_element(heights.begin(), heights.begin() + long(heights.size() / 2), heights.end());
    // Word boxes are in photo pixels, so this goes back: 40 pixels at scale.y 2 are 20 in the
    // working picture, and 40 again when magnified is 2.
    return heights[heights.size() / 2] / scale.y * scale.magnified;
}

void grow(TextBox &box, const TextBox &part)
{
    // A box without extent is still empty and takes over part as it is; otherwise its starting
    // corner would be framed as well. The text is left to the caller.
    if (box.x1 == box.x2 && box.y1 == box.y2) {
        box.x1 = part.x1;
        box.y1 = part.y1;
        box.x2 = part.x2;
        box.y2 = part.y2;
        return;
    }
    box.x1 = std::min(box.x1, part.x1);
    box.y1 = std::min(box.y1, part.y1);
    box.x2 = std::max(box.x2, part.x2);
    box.y2 = std::max(box.y2, part.y2);
}

// Walks the recognised page paragraph by paragraph and line by line, keeping
// the words that survive the noise filter. Lines and paragraphs get the
// boxes of their kept words, so a box never frames dropped specks.
RecognisedPage collect(tesseract::TessBaseAPI &api, const Scale &scale)
{
    RecognisedPage collected;
    PhotoText &text = collected.text;
    text.width = scale.width;
    text.height = scale.height;
    // The caller owns the iterator. It reads the results held by api, so it has to be finished
    // before the next image is set.
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it) {
        return collected;
    }
    std::vector<OcrNoiseFilter::Word> lineWords;
    TextBox block;
    bool blockHasLines = false;
    std::string lastWordOfBlock;
    auto endLine = [&] {
        TextBox line;
        // Repair runs before the filter, so the filter judges mended words. The last kept word of
        // the block tells the repair whether this line starts a sentence.
        OcrWordRepair::repairLine(lineWords, lastWordOfBlock);
        const std::vector<TextBox> kept = OcrNoiseFilter::keepLineWords(lineWords);
        lineWords.clear();
        for (const TextBox &word : kept) {
            grow(line, word);
            line.text += line.text.empty() ? word.text : " " + word.text;
        }
        // A rejected line leaves the block, its box and lastWordOfBlock untouched, as if it had
        // not been printed.
        if (kept.empty() || !OcrNoiseFilter::isTextLine(line.text)) {
            return;
        }
        text.words.insert(text.words.end(), kept.begin(), kept.end());
        lastWordOfBlock = kept.back().text;
        block.text = PracticeItemParser::joinLines(block.text, line.text);
        grow(block, line);
        text.lines.push_back(line);
        // The block is pushed only when it ends, so the present size is the index it will get.
        // blockHasLines guarantees that push once a line has been recorded.
        collected.lines.push_back(TextLine{line.text, int(text.blocks.size())});
        blockHasLines = true;
    };
    auto endBlock = [&] {
        // The pending line still belongs to the old block and has to be closed before the block
        // is.
        endLine();
        if (blockHasLines) {
            text.blocks.push_back(block);
        }
        block = TextBox{};
        blockHasLines = false;
        lastWordOfBlock.clear();
    };
    do {
        // In this loop continue jumps to the Next() call, so skipping a word still moves on.
        if (it->Empty(tesseract::RIL_WORD)) {
            continue;
        }
        // The first word of a paragraph also begins a line, and endBlock closes the line itself.
        // The test comes before the word is cleaned, so a speck at a line start still ends the
        // line above.
        if (it->IsAtBeginningOf(tesseract::RIL_PARA)) {
            endBlock();
        } else if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            endLine();
        }
        // The text is allocated with new[] and belongs to the caller, hence the array form of
        // unique_ptr.
        std::unique_ptr<char[]> raw(it->GetUTF8Text(tesseract::RIL_WORD));
        if (!raw) {
            continue;
        }
        const float confidence = it->Confidence(tesseract::RIL_WORD);
        const std::string word = OcrNoiseFilter::cleanWord(raw.get(), confidence);
        if (word.empty()) {
            continue;
        }
        TextBox box = boxAt(*it, tesseract::RIL_WORD, scale);
        box.text = word;
        lineWords.push_back({box, confidence});
    } while (it->Next(tesseract::RIL_WORD));
    // No further word follows to close the last paragraph, so it is closed here.
    endBlock();
    return collected;
}

// Recognition starts a new paragraph at a short last line; a paragraph that
// only carries on the sentence of the one just above belongs to it.
void mergeBrokenParagraphs(RecognisedPage &page)
{
    std::vector<TextBox> &blocks = page.text.blocks;
    // Maps each old block index to its index after merging: when the second of three blocks joins
    // the first, it holds 0, 0, 1.
    std::vector<int> target(blocks.size());
    std::vector<TextBox> merged;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (!merged.empty()) {
            TextBox &previous = merged.back();
            // The height of the lower block sets the gap allowed: a block 30 pixels high may start
            // less than 60 below the one above. Overlapping blocks give a negative gap and count
            // as close.
            const int lineHeight = std::max(1, blocks[b].y2 - blocks[b].y1);
            const bool close = blocks[b].y1 - previous.y2 < lineHeight * 2;
            if (close && PracticeItemParser::continuesSentence(previous.text, blocks[b].text)) {
                previous.text = PracticeItemParser::joinLines(previous.text, blocks[b].text);
                grow(previous, blocks[b]);
                target[b] = int(merged.size()) - 1;
                continue;
            }
        }
        merged.push_back(blocks[b]);
        target[b] = int(merged.size()) - 1;
    }
    for (TextLine &line : page.lines) {
        // Line numbers must follow the merge, or the parser would see a paragraph break where none
        // is left.
        line.block = target[std::size_t(line.block)];
    }
    blocks = std::move(merged);
}

} // namespace

TesseractPhotoReader::TesseractPhotoReader(TesseractReaderSettings settings)
    : m_settings(std::move(settings)),
      m_pool(std::make_unique<TesseractPool>(m_settings.dataPath, m_settings.language,
                                             m_settings.maxRecognisers))
{
}

TesseractPhotoReader::~TesseractPhotoReader() = default;

bool TesseractPhotoReader::available()
{
    // The lease lives only for this statement, so asking does not keep a recogniser occupied.
    return bool(m_pool->acquire());
}

EngineResult<PhotoText> TesseractPhotoReader::read(const std::vector<std::uint8_t> &image)
{
    auto collected = recognise(image);
    if (!collected.ok) {
        return EngineResult<PhotoText>::failure(collected.error);
    }
    return EngineResult<PhotoText>::success(std::move(collected.value.text));
}

EngineResult<std::vector<ParsedItem>>
TesseractPhotoReader::parse(const std::vector<std::uint8_t> &image, const std::string &cameraMode)
{
    auto collected = recognise(image);
    if (!collected.ok) {
        return EngineResult<std::vector<ParsedItem>>::failure(collected.error);
    }
    // Uses the lines with the block numbers set while collecting, so blocks need not be worked out
    // again from positions.
    return EngineResult<std::vector<ParsedItem>>::success(
        PracticeItemParser::parse(collected.value.lines, cameraMode));
}

EngineResult<RecognisedPage> TesseractPhotoReader::recognise(const std::vector<std::uint8_t> &image)
{
    using Result = EngineResult<RecognisedPage>;
    // Decoded before a recogniser is borrowed, so an unreadable image does not occupy one.
    auto decoded = decodePhoto(image, m_settings.limits);
    if (!decoded.ok) {
        return Result::failure(decoded.error);
    }
    const DecodedPhoto &photo = decoded.value;
    TesseractPool::Lease lease = m_pool->acquire();
    if (!lease) {
        return Result::failure(
            "text recognition is unavailable: the English language data is missing");
    }
    tesseract::TessBaseAPI &api = *lease.api();
    // Requests run side by side already: the recogniser's own parallel loops
    // only oversubscribe a busy machine (tens of times slower), so each
    // request recognises on its own thread.
    omp_set_max_active_levels(0);
    const auto settings = TesseractPool::recognising();
    Scale scale{photo.toSourceX, photo.toSourceY, photo.sourceWidth, photo.sourceHeight};
    // A page photographed a little askew is turned level first: the
    // recogniser finds slanted lines of small print badly.
    PixPtr level;
    scale.turn = straighteningTurn(photo.gray.get());
    if (scale.turn != 0.0) {
        level.reset(pixRotate(photo.gray.get(), float(scale.turn), L_ROTATE_AREA_MAP,
                              L_BRING_IN_WHITE, 0, 0));
    }
    // Reached when no turn was needed or the rotation failed. The turn is cleared in both cases,
    // or boxAt would undo a rotation that never took place.
    if (!level) {
        scale.turn = 0.0;
        level.reset(pixClone(photo.gray.get()));
    }
    scale.centreX = pixGetWidth(level.get()) / 2.0;
    scale.centreY = pixGetHeight(level.get()) / 2.0;
    // One deadline for both passes: of 10,000 ms, a first pass of 7,000 leaves 3,000 for the
    // second.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_settings.deadlineMs);
    // Captures scale by reference, so a change made between the passes reaches collect().
    auto recogniseAt = [&](Pix *pix) -> std::optional<RecognisedPage> {
        api.SetImage(pix);
        // Has to follow SetImage, since the resolution applies to the image already set.
        api.SetSourceResolution(300);
        tesseract::ETEXT_DESC monitor;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // At least 1, so a time budget already used up is still passed on as a positive limit.
        monitor.set_deadline_msecs(int(std::max<std::int64_t>(1, left.count())));
        if (api.Recognize(&monitor) != 0) {
            return std::nullopt;
        }
        RecognisedPage page = collect(api, scale);
        mergeBrokenParagraphs(page);
        return page;
    };
    auto page = recogniseAt(level.get());
    if (!page) {
        return Result::failure("text recognition failed or took too long");
    }
    // Small print (words under 24 pixels high) reads far better twice as large.
    constexpr double smallPrint = 24.0;
    const double height = typicalWordHeight(*page, scale);
    const int longSide = std::max(pixGetWidth(level.get()), pixGetHeight(level.get()));
    // A height of 0 means no words were found. With the default limit of 4200 the longer side may
    // be at most 2100 to be doubled; words 18 pixels high then become 36.
    if (height > 0 && height < smallPrint && longSide * 2 <= m_settings.limits.maxWorkingSide) {
        PixPtr larger(pixScaleGrayLI(level.get(), 2.0f, 2.0f));
        if (larger) {
            // Set before the second pass, whose boxes are measured in the doubled picture.
            scale.magnified = 2.0;
            // If the second pass fails or runs out of time, the page of the first is returned
            // instead of an error.
            if (auto closer = recogniseAt(larger.get())) {
                page = std::move(closer);
            }
        }
    }
    return Result::success(std::move(*page));
}

} // namespace koutou
