#pragma once

#include "EngineResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace koutou {

// A piece of text found in a photo, with its box in the photo's pixels
// (x1, y1 top-left, x2, y2 bottom-right, origin at the top-left corner).
struct TextBox {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    std::string text;
};

struct PhotoText {
    int width = 0;
    int height = 0;
    std::vector<TextBox> words;
    std::vector<TextBox> lines;
    std::vector<TextBox> blocks;
};

// One practice item parsed from a photo: in dialogs a role and a sentence,
// otherwise a sentence or a word with an empty role.
struct ParsedItem {
    std::string role;
    std::string en;
};

// Text recognition of photos (JPEG; PNG also accepted). Thread-safe.
class PhotoReader
{
public:
    virtual ~PhotoReader() = default;
    virtual EngineResult<PhotoText> read(const std::vector<std::uint8_t> &image) = 0;
    // Practice content of one photo for a camera mode ("WORD", "SENTENCE",
    // "DIALOG", ...): sentences grouped from lines, roles where the layout
    // shows a dialog.
    virtual EngineResult<std::vector<ParsedItem>> parse(const std::vector<std::uint8_t> &image,
                                                        const std::string &cameraMode) = 0;
};

} // namespace koutou
