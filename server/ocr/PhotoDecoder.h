#pragma once

#include "EngineResult.h"

#include <cstdint>
#include <memory>
#include <vector>

struct Pix;

namespace koutou {

struct PixDeleter
{
    void operator()(Pix *pix) const;
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// How much of a picture the reader is willing to hold. A picture beyond these
// is decoded at a reduced size or refused before any pixel is decoded.
struct PhotoLimits
{
    std::size_t maxFileBytes = 40u * 1024 * 1024;
    // Pixels of the decoded picture; a larger JPEG is decoded at 1/2, 1/4 or 1/8.
    std::int64_t maxDecodedPixels = 24'000'000;
    // A progressive JPEG holds all of its coefficients while decoding.
    std::int64_t maxProgressivePixels = 36'000'000;
    // PNG has no reduced decoding: beyond this it is refused.
    std::int64_t maxPngPixels = 16'777'216;
    // The longer side of the picture text recognition works on.
    int maxWorkingSide = 4200;
};

// A photo ready for text recognition: 8-bit grey, at most maxWorkingSide on
// its longer side. Multiply a working coordinate by toSource to get the
// coordinate in the photo as sent.
struct DecodedPhoto
{
    PixPtr gray;
    int sourceWidth = 0;
    int sourceHeight = 0;
    double toSourceX = 1.0;
    double toSourceY = 1.0;
};

// Decodes a JPEG or PNG (told apart by its signature) within the limits.
EngineResult<DecodedPhoto> decodePhoto(const std::vector<std::uint8_t> &bytes,
                                       const PhotoLimits &limits);

} // namespace koutou
