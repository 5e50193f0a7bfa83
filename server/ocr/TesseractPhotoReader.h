#pragma once

#include "PhotoDecoder.h"
#include "PhotoReader.h"
#include "PracticeItemParser.h"

#include <memory>
#include <string>

namespace koutou {

class TesseractPool;

struct TesseractReaderSettings
{
    std::string dataPath; // empty: the installed language data
    std::string language = "eng";
    int maxRecognisers = 2; // recognisers kept; each holds some tens of MB
    int deadlineMs = 30000; // recognition of one photo stops after this
    PhotoLimits limits;
};

// What recognition found on one photo: the boxes, and the kept lines with
// the paragraph each belongs to.
struct RecognisedPage
{
    PhotoText text;
    std::vector<TextLine> lines;
};

// Reads English text from photos with tesseract and groups it into practice
// items. Photos are decoded within bounded memory, recognised by one of a
// small pool of recognisers, and the result is cleaned of recognition noise.
class TesseractPhotoReader : public PhotoReader
{
public:
    explicit TesseractPhotoReader(TesseractReaderSettings settings = {});
    ~TesseractPhotoReader() override;

    // Whether the language data loads (starts one recogniser, kept for later).
    bool available();

    EngineResult<PhotoText> read(const std::vector<std::uint8_t> &image) override;
    EngineResult<std::vector<ParsedItem>> parse(const std::vector<std::uint8_t> &image,
                                                const std::string &cameraMode) override;

private:
    EngineResult<RecognisedPage> recognise(const std::vector<std::uint8_t> &image);

    TesseractReaderSettings m_settings;
    std::unique_ptr<TesseractPool> m_pool;
};

} // namespace koutou
