#include "TesseractPhotoReader.h"

#include "OcrNoiseFilter.h"
#include "PracticeItemParser.h"
#include "TesseractPool.h"

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cmath>

namespace koutou {

namespace {

struct Scale
{
    double x = 1.0;
    double y = 1.0;
    int width = 0;
    int height = 0;
};

TextBox boxAt(const tesseract::ResultIterator &it, tesseract::PageIteratorLevel level,
              const Scale &scale)
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    it.BoundingBox(level, &left, &top, &right, &bottom);
    TextBox box;
    box.x1 = std::clamp(int(std::floor(left * scale.x)), 0, scale.width);
    box.y1 = std::clamp(int(std::floor(top * scale.y)), 0, scale.height);
    box.x2 = std::clamp(int(std::ceil(right * scale.x)), 0, scale.width);
    box.y2 = std::clamp(int(std::ceil(bottom * scale.y)), 0, scale.height);
    return box;
}

void grow(TextBox &box, const TextBox &part)
{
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
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it) {
        return collected;
    }
    std::vector<OcrNoiseFilter::Word> lineWords;
    TextBox block;
    bool blockHasLines = false;
    auto endLine = [&] {
        TextBox line;
        const std::vector<TextBox> kept = OcrNoiseFilter::keepLineWords(lineWords);
        lineWords.clear();
        for (const TextBox &word : kept) {
            grow(line, word);
            line.text += line.text.empty() ? word.text : " " + word.text;
        }
        if (kept.empty() || !OcrNoiseFilter::isTextLine(line.text)) {
            return;
        }
        text.words.insert(text.words.end(), kept.begin(), kept.end());
        block.text = PracticeItemParser::joinLines(block.text, line.text);
        grow(block, line);
        text.lines.push_back(line);
        collected.lines.push_back(TextLine{line.text, int(text.blocks.size())});
        blockHasLines = true;
    };
    auto endBlock = [&] {
        endLine();
        if (blockHasLines) {
            text.blocks.push_back(block);
        }
        block = TextBox{};
        blockHasLines = false;
    };
    do {
        if (it->Empty(tesseract::RIL_WORD)) {
            continue;
        }
        if (it->IsAtBeginningOf(tesseract::RIL_PARA)) {
            endBlock();
        } else if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            endLine();
        }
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
    endBlock();
    return collected;
}

// Recognition starts a new paragraph at a short last line; a paragraph that
// only carries on the sentence of the one just above belongs to it.
void mergeBrokenParagraphs(RecognisedPage &page)
{
    std::vector<TextBox> &blocks = page.text.blocks;
    std::vector<int> target(blocks.size());
    std::vector<TextBox> merged;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (!merged.empty()) {
            TextBox &previous = merged.back();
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
    return EngineResult<std::vector<ParsedItem>>::success(
        PracticeItemParser::parse(collected.value.lines, cameraMode));
}

EngineResult<RecognisedPage> TesseractPhotoReader::recognise(const std::vector<std::uint8_t> &image)
{
    using Result = EngineResult<RecognisedPage>;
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
    api.SetImage(photo.gray.get());
    api.SetSourceResolution(300);
    tesseract::ETEXT_DESC monitor;
    monitor.set_deadline_msecs(m_settings.deadlineMs);
    if (api.Recognize(&monitor) != 0) {
        return Result::failure("text recognition failed or took too long");
    }
    const Scale scale{photo.toSourceX, photo.toSourceY, photo.sourceWidth, photo.sourceHeight};
    RecognisedPage page = collect(api, scale);
    mergeBrokenParagraphs(page);
    return Result::success(std::move(page));
}

} // namespace koutou
