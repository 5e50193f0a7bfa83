#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace koutou {

enum class ImageFormat
{
    Jpeg,
    Png
};

// What the header of a picture says, read without decoding any pixel.
struct ImageHeader
{
    ImageFormat format = ImageFormat::Jpeg;
    int width = 0;
    int height = 0;
    int components = 0;       // colour channels (JPEG) or 0 when not known
    bool progressive = false; // a progressive JPEG keeps the whole image in memory while decoding
};

// Reads the size of a JPEG (up to its frame header) or a PNG (its IHDR chunk).
// The format is taken from the file's signature, not from what the sender
// calls it. Returns nothing for any other or damaged header.
std::optional<ImageHeader> probeImage(const std::uint8_t *data, std::size_t size);

} // namespace koutou
