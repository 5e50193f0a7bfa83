/*
 * Turns the bytes of a JPEG or PNG into one 8-bit grey picture and the factors that map its
 * coordinates back to the photo as sent. The header is probed first, so the size limits are
 * applied before pixels are decoded. The picture is then decoded, laid on white if it has
 * transparency, made grey and shrunk to the working side. Each picture is owned by a PixPtr, so an
 * early failure return releases what was decoded so far.
 */
#include "PhotoDecoder.h"

#include "ImageProbe.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <mutex>

namespace koutou {

void PixDeleter::operator()(Pix *pix) const
{
    pixDestroy(&pix);
}

namespace {

void quietenLeptonica()
{
    static std::once_flag once;
    std::call_once(once, [] { setMsgSeverity(L_SEVERITY_NONE); });
}

std::int64_t pixelsAt(const ImageHeader &header, int reduction)
{
    // Rounded up, so a width of 4001 at reduction 2 counts as 2001.
    const std::int64_t w = (std::int64_t(header.width) + reduction - 1) / reduction;
    const std::int64_t h = (std::int64_t(header.height) + reduction - 1) / reduction;
    return w * h;
}

using Result = EngineResult<DecodedPhoto>;

} // namespace

Result decodePhoto(const std::vector<std::uint8_t> &bytes, const PhotoLimits &limits)
{
    quietenLeptonica();
    if (bytes.empty()) {
        return Result::failure("the image is empty");
    }
    if (bytes.size() > limits.maxFileBytes) {
        return Result::failure("the image file is too large");
    }
    const auto header = probeImage(bytes.data(), bytes.size());
    if (!header) {
        return Result::failure("the image is not a readable JPEG or PNG");
    }

    PixPtr decoded;
    if (header->format == ImageFormat::Jpeg) {
        if (header->progressive &&
            std::int64_t(header->width) * header->height > limits.maxProgressivePixels) {
            return Result::failure("the image is too large");
        }
        int reduction = 1;
        // With the default limit an 8000 x 6000 photo has 48,000,000 pixels at 1 and 12,000,000 at
        // 2, so it is decoded at half size. Leaving the loop with 16 means that even 1/8 is too
        // large.
        while (reduction <= 8 && pixelsAt(*header, reduction) > limits.maxDecodedPixels) {
            reduction *= 2;
        }
        if (reduction > 8) {
            return Result::failure("the image is too large");
        }
        int warnings = 0;
        // A truncated or damaged photo still shows the text it holds.
        decoded.reset(pixReadMemJpeg(bytes.data(), bytes.size(), 0, reduction, &warnings,
                                     L_JPEG_READ_LUMINANCE | L_JPEG_CONTINUE_WITH_BAD_DATA));
    } else {
        if (std::int64_t(header->width) * header->height > limits.maxPngPixels) {
            return Result::failure("the image is too large");
        }
        decoded.reset(pixReadMemPng(bytes.data(), bytes.size()));
    }
    if (!decoded) {
        return Result::failure("the image could not be decoded");
    }

    if (pixGetDepth(decoded.get()) == 32 && pixGetSpp(decoded.get()) == 4) {
        // Text on a transparent background: see-through parts are paper.
        PixPtr flat(pixAlphaBlendUniform(decoded.get(), 0xffffff00));
        if (flat) {
            decoded = std::move(flat);
        }
    }
    // An 8-bit picture with a colormap holds palette indexes, not grey values, so it is converted
    // too. pixClone only adds a reference, and the reset below gives up the other one.
    PixPtr gray(pixGetDepth(decoded.get()) == 8 && !pixGetColormap(decoded.get())
                    ? pixClone(decoded.get())
                    : pixConvertTo8(decoded.get(), 0));
    if (!gray) {
        return Result::failure("the image could not be decoded");
    }
    decoded.reset();

    DecodedPhoto photo;
    photo.sourceWidth = header->width;
    photo.sourceHeight = header->height;
    const int longSide = std::max(pixGetWidth(gray.get()), pixGetHeight(gray.get()));
    if (longSide > limits.maxWorkingSide) {
        const float factor = float(limits.maxWorkingSide) / float(longSide);
        PixPtr scaled(pixScale(gray.get(), factor, factor));
        if (!scaled) {
            return Result::failure("the image could not be scaled");
        }
        gray = std::move(scaled);
    }
    // Taken from the final width, so it covers both the JPEG reduction and the scaling: 8000
    // pixels sent and 4000 kept give 2.0.
    photo.toSourceX = double(header->width) / double(pixGetWidth(gray.get()));
    photo.toSourceY = double(header->height) / double(pixGetHeight(gray.get()));
    photo.gray = std::move(gray);
    return Result::success(std::move(photo));
}

} // namespace koutou
