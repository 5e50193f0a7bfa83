/*
 * Finds the format and pixel size of an image from its first bytes. probeImage picks the parser by
 * signature; probeJpeg then walks the marker segments to the first frame header, while probePng
 * reads fixed offsets. Both parsers rely on that signature check having been made and test the
 * remaining size before they read further. A header that is cut short or gives a zero dimension
 * yields nullopt.
 */
#include "ImageProbe.h"

#include <algorithm>
#include <array>

namespace koutou {

namespace {

int readBigEndian16(const std::uint8_t *p)
{
    return (p[0] << 8) | p[1];
}

std::uint32_t readBigEndian32(const std::uint8_t *p)
{
    // The casts come before the shifts because a byte of 0x80 or more, promoted to a signed int,
    // would overflow when shifted by 24.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

bool isStartOfFrame(std::uint8_t marker)
{
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressiveFrame(std::uint8_t marker)
{
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

std::optional<ImageHeader> probeJpeg(const std::uint8_t *data, std::size_t size)
{
    std::size_t pos = 2; // after SOI
    // A marker and its length take four bytes. Each turn moves pos forward, so the loop ends on
    // damaged data too, and a segment that claims to reach past the end simply fails this test.
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = data[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2; // markers without a length
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return std::nullopt; // end of image or scan data before any frame header
        }
        const int length = readBigEndian16(data + pos + 2);
        if (length < 2) {
            return std::nullopt;
        }
        if (isStartOfFrame(marker)) {
            // The length counts its own two bytes, so 8 is those plus precision (1), height (2),
            // width (2) and component count (1). The size test covers the last six, read through
            // frame.
            if (length < 8 || pos + 4 + 6 > size) {
                return std::nullopt;
            }
            const std::uint8_t *frame = data + pos + 4;
            ImageHeader header;
            header.format = ImageFormat::Jpeg;
            header.height = readBigEndian16(frame + 1);
            header.width = readBigEndian16(frame + 3);
            header.components = frame[5];
            header.progressive = isProgressiveFrame(marker);
            if (header.width <= 0 || header.height <= 0 || header.components <= 0) {
                return std::nullopt;
            }
            return header;
        }
        // A segment at pos 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
        pos += 2 + std::size_t(length);
    }
    return std::nullopt;
}

std::optional<ImageHeader> probePng(const std::uint8_t *data, std::size_t size)
{
    // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
    if (size < 24 || readBigEndian32(data + 8) < 8 || data[12] != 'I' || data[13] != 'H' ||
        data[14] != 'D' || data[15] != 'R') {
        return std::nullopt;
    }
    const std::uint32_t width = readBigEndian32(data + 16);
    const std::uint32_t height = readBigEndian32(data + 20);
    // The upper bound keeps the conversions to int below in range.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
        return std::nullopt;
    }
    ImageHeader header;
    header.format = ImageFormat::Png;
    header.width = int(width);
    header.height = int(height);
    return header;
}

} // namespace

std::optional<ImageHeader> probeImage(const std::uint8_t *data, std::size_t size)
{
    static constexpr std::array<std::uint8_t, 8> pngSignature{0x89, 'P',  'N',  'G',
                                                              '\r', '\n', 0x1A, '\n'};
    if (data == nullptr) {
        return std::nullopt;
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return probeJpeg(data, size);
    }
    if (size >= pngSignature.size() && std::equal(pngSignature.begin(), pngSignature.end(), data)) {
        return probePng(data, size);
    }
    return std::nullopt;
}

} // namespace koutou
