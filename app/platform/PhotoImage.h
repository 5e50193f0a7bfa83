#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

// Photos as the camera hands them over: decoding within a memory bound and
// the JPEG that goes to the server.
namespace PhotoImage {

// The largest photo decoded: 40 megapixels (a 48-megapixel phone photo is
// taken at a quarter of that by every phone camera's default mode).
constexpr qint64 MaxPixels = 40'000'000;
// The decoder's allocation limit in megabytes: a 40-megapixel photo at four
// bytes a pixel, with room to spare.
constexpr int AllocationLimitMb = 200;
// The JPEG quality of a cut photo (0.75).
constexpr int CropQuality = 75;

struct Decoded
{
    QImage image;
    // 0 on success; otherwise the decoder's error code (QImageReader's
    // ImageReaderError, InvalidDataError for a photo above the size cap).
    int error = 0;
    bool ok() const { return error == 0 && !image.isNull(); }
};

// Decodes a JPEG or PNG held in memory, refusing photos above MaxPixels
// before any pixel is allocated.
Decoded decode(const QByteArray &bytes);

// Decodes a photo for the screen only: a half, a quarter or an eighth of it,
// the smallest still at least maxSide pixels on its longer side (a JPEG is
// decoded at that size, not at its own), with the size of the whole photo
// in photoSize. The same checks and codes as decode().
Decoded decodePreview(const QByteArray &bytes, int maxSide, QSize *photoSize);

// The region rect of the photo in bytes, scaled by factor in both
// directions (whole pixels), decoded straight from the file: only the
// region is decoded, and a JPEG shrunk by half or more is decoded at the
// smaller size. Parts of rect outside the photo are black. A null image
// when the photo cannot be read or nothing is left.
QImage cutScaled(const QByteArray &bytes, const QRect &rect, double factor);

// The region of the photo inside rect; parts outside the photo are black.
QImage cut(const QImage &photo, const QRect &rect);

// The image scaled by factor in both directions (whole pixels, bilinear);
// the image itself for a factor of 1. A null image when nothing is left.
QImage scaled(const QImage &image, double factor);

// A JPEG file of the image; empty when it cannot be encoded.
QByteArray encodeJpeg(const QImage &image, int quality = CropQuality);

// A copy small enough to draw quickly: at most maxSide pixels on its longer
// side (the image itself when it is smaller).
QImage preview(const QImage &image, int maxSide);

} // namespace PhotoImage
